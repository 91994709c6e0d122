#include "launcher/launcher_window.h"

#include "app/conversions.h"
#include "app/dialogs.h"
#include "app/process_start.h"
#include "editor/editor_window.h"
#include "launcher/banner.h"
#include "launcher/launcher_keys.h"
#include "launcher/list_commands.h"
#include "launcher/start_report.h"
#include "store/config_store.h"

#include <QCloseEvent>
#include <QEventLoopLocker>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace tarvolin {

namespace {

const QString kCaption = QStringLiteral("Tarvolin by Quorvane ");
const QString kTitle = QStringLiteral("Tarvolin");

QPushButton* commandButton(
    QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Only the editor has a default button; Enter here must not press the focused one either.
    button->setAutoDefault(false);
    return button;
}

// The arrow buttons draw "5" and "6" in Marlett, where those are arrowheads; without that font
// the toolkit's own arrows stand in.
QAbstractButton* arrowButton(QWidget* parent, const char* name, const QString& marlettGlyph,
    Qt::ArrowType arrow, const QRect& geometry)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::StrongFocus);
    if (QFontDatabase::hasFamily(QStringLiteral("Marlett"))) {
        QFont marlett(QStringLiteral("Marlett"));
        marlett.setPointSizeF(9.75);
        button->setFont(marlett);
        button->setText(marlettGlyph);
    } else {
        button->setArrowType(arrow);
    }
    return button;
}

// What a screen reader says for each control. The arrow buttons show no words, the list and the
// preview have no label of their own, and the buttons are named too so that the table is the
// one place to read them all.
void nameControls(QWidget& window)
{
    static const struct {
        const char* control;
        const char* name;
        const char* description;
    } names[] = {
        { "lstConfigs", "Configurations", "Double-click a configuration to start it" },
        { "cmdAdd", "Add", "Add a configuration and edit it" },
        { "cmdChange", "Edit", "Edit the selected configuration" },
        { "cmdCopy", "Copy", "Append a copy of the selected configuration" },
        { "cmdDelete", "Delete", "Delete the selected configuration" },
        { "cmdUp", "Move up", "Move the selected configuration up" },
        { "cmdDown", "Move down", "Move the selected configuration down" },
        { "cmdRun", "Run", "Start the selected configuration and close Tarvolin" },
        { "txtConfig", "Command line", "The command line of the selected configuration" },
    };
    for (const auto& n : names) {
        if (auto* control = window.findChild<QWidget*>(QLatin1String(n.control))) {
            control->setAccessibleName(QLatin1String(n.name));
            control->setAccessibleDescription(QLatin1String(n.description));
        }
    }
    // Sighted users get the arrows' meaning as a tip.
    for (const char* arrow : { "cmdUp", "cmdDown" }) {
        if (auto* control = window.findChild<QWidget*>(QLatin1String(arrow)))
            control->setToolTip(control->accessibleName());
    }
}

} // namespace

LauncherWindow::LauncherWindow(ConfigStore& store, const Services& services, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_store(store)
    , m_services(services)
    , lstConfigs(new ListBox(this))
    , m_names(*lstConfigs)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kCaption);
    createControls();
    setWindowIcon(programIcon());
}

LauncherWindow::~LauncherWindow() = default;

void LauncherWindow::createControls()
{
    const ScreenMetrics& s = m_services.screen;
    setFixedSize(s.size(7305, 4215));
    move(s.pixelsX(1035), s.pixelsY(1140));

    lstConfigs->setObjectName(QStringLiteral("lstConfigs"));
    lstConfigs->setGeometry(s.rect(90, 1080, 5580, 2400));
    cmdAdd = commandButton(this, "cmdAdd", QStringLiteral("&Add"), s.rect(6000, 1080, 975, 315));
    cmdChange
        = commandButton(this, "cmdChange", QStringLiteral("&Edit"), s.rect(6000, 1440, 975, 315));
    cmdCopy = commandButton(this, "cmdCopy", QStringLiteral("&Copy"), s.rect(6000, 1800, 975, 315));
    cmdDelete
        = commandButton(this, "cmdDelete", QStringLiteral("&Delete"), s.rect(6000, 2160, 975, 315));
    cmdUp = arrowButton(
        this, "cmdUp", QStringLiteral("5"), Qt::UpArrow, s.rect(6360, 2520, 255, 255));
    cmdDown = arrowButton(
        this, "cmdDown", QStringLiteral("6"), Qt::DownArrow, s.rect(6360, 2760, 255, 255));
    cmdRun = commandButton(this, "cmdRun", QStringLiteral("&Run"), s.rect(6000, 3120, 975, 375));
    txtConfig = new QLineEdit(this);
    txtConfig->setObjectName(QStringLiteral("txtConfig"));
    txtConfig->setGeometry(s.rect(120, 3720, 6975, 285));
    txtConfig->setReadOnly(true);

    QWidget* order[]
        = { lstConfigs, cmdAdd, cmdChange, cmdCopy, cmdDelete, cmdUp, cmdDown, cmdRun, txtConfig };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    lstConfigs->setFocus();

    connect(lstConfigs, &ListBox::click, this, &LauncherWindow::lstConfigs_Click);
    connect(lstConfigs, &ListBox::dblClick, this, &LauncherWindow::cmdRun_Click);
    connect(cmdRun, &QPushButton::clicked, this, &LauncherWindow::cmdRun_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &LauncherWindow::cmdAdd_Click);
    connect(cmdChange, &QPushButton::clicked, this, &LauncherWindow::cmdChange_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &LauncherWindow::cmdCopy_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &LauncherWindow::cmdDelete_Click);
    connect(cmdUp, &QAbstractButton::clicked, this, &LauncherWindow::cmdUp_Click);
    connect(cmdDown, &QAbstractButton::clicked, this, &LauncherWindow::cmdDown_Click);

    nameControls(*this);
    installLauncherKeys(lstConfigs, { cmdRun, cmdChange, cmdDelete, cmdUp, cmdDown });
    setLauncherKeyTooltips(this);
    connect(txtConfig, &QLineEdit::textChanged, this, [this](const QString& line) {
        txtConfig->setToolTip(startPreviewTooltip(line, m_services.programFolder));
    });
}

bool LauncherWindow::Load()
{
    TwipsX = roundToInt16(m_services.screen.twipsPerPixelX);
    TwipsY = roundToInt16(m_services.screen.twipsPerPixelY);
    m_banner = renderBanner(size(), TwipsX, TwipsY, m_services.screen.twipsPerPixelX,
        m_services.screen.twipsPerPixelY, devicePixelRatioF(), Qt::transparent,
        palette().color(QPalette::WindowText));
    setWindowTitle(windowTitle() + QLatin1Char('v') + plainStr(versionMajor()) + QLatin1Char('.')
        + plainStr(versionMinor()));
    const StoreResult loaded = m_store.LoadConfigs(m_names);
    if (!loaded) {
        m_services.dialogs.error(nullptr, kTitle, loaded.message);
        return false;
    }
    return true;
}

void LauncherWindow::lstConfigs_Click()
{
    const int index = lstConfigs->listIndex();
    if (index != -1)
        txtConfig->setText(m_store.CmdLines.at(index));
}

void LauncherWindow::cmdRun_Click()
{
    const int index = lstConfigs->listIndex();
    if (index == -1)
        return;
    const StartOutcome outcome
        = m_services.starter.start(m_store.CmdLines.at(index), kMinimizedFocus);
    if (!outcome.started) {
        m_services.dialogs.error(this, kTitle,
            outcome.error
                + QStringLiteral("\n\nCommand line of \"%1\":\n%2")
                      .arg(lstConfigs->text(index), m_store.CmdLines.at(index)));
        return;
    }
    // Closing the last window would end the program before the watch below could hold it open.
    const QEventLoopLocker keepRunning;
    close();
    // A program that fails at once brings the launcher back on its configuration, to mend it.
    const QString name = lstConfigs->text(index);
    const QString line = m_store.CmdLines.at(index);
    m_services.starter.watch([self = QPointer(this), index, name, line](const EarlyEnd& end) {
        if (!self || !end.failed())
            return;
        self->m_services.dialogs.error(
            nullptr, kFailedStartTitle, failedStartMessage(name, line, end));
        self->show();
        self->activateWindow();
        self->lstConfigs->setListIndex(index);
        self->lstConfigs->setFocus();
    });
}

void LauncherWindow::showEditor()
{
    EditorWindow editor(Tag, m_store, m_names, m_services, this);
    editor.exec();
}

void LauncherWindow::cmdAdd_Click()
{
    if (!upToDate(-1))
        return;
    const int index = addConfig(m_store, m_names);
    if (index == -1) {
        m_services.dialogs.error(this, kTitle,
            QStringLiteral("The list already holds %1 configurations, the most Tarvolin can "
                           "keep. Delete one before adding another.")
                .arg(kMaxConfigCount));
        return;
    }
    Tag = plainStr(index);
    lstConfigs->setListIndex(index);
    showEditor();
    lstConfigs->setListIndex(index);
    txtConfig->setText(m_store.CmdLines.at(lstConfigs->listIndex()));
    save();
}

void LauncherWindow::cmdChange_Click()
{
    if (lstConfigs->listIndex() == -1 || !upToDate(lstConfigs->listIndex()))
        return;
    Tag = plainStr(lstConfigs->listIndex());
    showEditor();
    txtConfig->setText(m_store.CmdLines.at(lstConfigs->listIndex()));
    save();
}

void LauncherWindow::cmdCopy_Click()
{
    const int index = lstConfigs->listIndex();
    if (index == -1 || !upToDate(index))
        return;
    if (copyConfig(m_store, m_names, index) == -1) {
        m_services.dialogs.error(this, kTitle,
            QStringLiteral("The list already holds %1 configurations, the most Tarvolin can "
                           "keep. Delete one before copying another.")
                .arg(kMaxConfigCount));
        return;
    }
    save();
}

void LauncherWindow::cmdDelete_Click()
{
    const int index = lstConfigs->listIndex();
    if (index == -1 || !upToDate(index))
        return;
    const QString prompt
        = QStringLiteral("Really delete this config:\r\n") + lstConfigs->text(index);
    if (m_services.dialogs.ask(
            this, prompt, kButtonsYesNo, QStringLiteral("Delete a Tarvolin config"))
        != kAnswerYes)
        return;
    deleteConfig(m_store, m_names, index);
    save();
    lstConfigs->setListIndex(selectionAfterDelete(index, m_store.ConfigCount));
    if (m_store.ConfigCount > 0)
        txtConfig->setText(m_store.CmdLines.at(lstConfigs->listIndex()));
}

void LauncherWindow::cmdUp_Click()
{
    const int index = lstConfigs->listIndex();
    if (index <= 0 || !upToDate(index))
        return;
    swapConfigs(m_store, m_names, index - 1, index);
    save();
    lstConfigs->setListIndex(index - 1);
}

void LauncherWindow::cmdDown_Click()
{
    const int index = lstConfigs->listIndex();
    if (index < 0 || !upToDate(index) || index >= m_store.ConfigCount - 1)
        return;
    swapConfigs(m_store, m_names, index + 1, index);
    save();
    lstConfigs->setListIndex(index + 1);
}

bool LauncherWindow::upToDate(int index)
{
    const bool unchanged = catchUp(m_store, m_names, index);
    const int selected = lstConfigs->listIndex();
    if (selected >= 0 && selected < m_store.ConfigCount)
        txtConfig->setText(m_store.CmdLines.at(selected));
    return unchanged;
}

bool LauncherWindow::save()
{
    const StoreResult saved = m_store.SaveConfigs(m_names);
    if (!saved)
        m_services.dialogs.error(this, kTitle, saved.message);
    return saved.ok;
}

void LauncherWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_banner);
}

void LauncherWindow::closeEvent(QCloseEvent* event)
{
    upToDate(-1);
    save();
    event->accept();
}

} // namespace tarvolin
