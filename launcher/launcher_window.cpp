#include "launcher/launcher_window.h"

#include "app/bounded_answer.h"
#include "app/conversions.h"
#include "app/dialogs.h"
#include "app/process_start.h"
#include "launcher/banner.h"
#include "launcher/launcher_controls.h"
#include "launcher/launcher_keys.h"
#include "launcher/list_commands.h"
#include "launcher/start_messages.h"
#include "store/config_store.h"
#include "widgets/window_hints.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <limits>

namespace tarvolin {

namespace {

const char* const kCaption = QT_TRANSLATE_NOOP("tarvolin::LauncherWindow", "Tarvolin by Quorvane ");

} // namespace

LauncherWindow::LauncherWindow(ConfigStore& store, const Services& services, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowCloseButtonHint)
    , m_session(store)
    , m_filter(m_session.model())
    , m_services(services)
    , lstConfigs(new ListBox(&m_filter, this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(tr(kCaption));
    createControls();
    setWindowIcon(programIcon());
}

LauncherWindow::~LauncherWindow() = default;

void LauncherWindow::createControls()
{
    const ScreenMetrics& s = m_services.screen;
    // Opens at the layout's size, and never gets smaller than that: below it the controls
    // would overlap.
    m_openingSize = s.size(7305, 4215);
    resize(m_openingSize);
    setMinimumSize(m_openingSize);
    holdMinimumSize(this);
    move(s.pixelsX(1035), s.pixelsY(1140));

    lstConfigs->setObjectName(QStringLiteral("lstConfigs"));
    lstConfigs->setGeometry(s.rect(90, 1080, 5580, 2400));
    cmdAdd = commandButton(this, "cmdAdd", tr("&Add"), s.rect(6000, 1080, 975, 315));
    cmdChange = commandButton(this, "cmdChange", tr("&Edit"), s.rect(6000, 1440, 975, 315));
    cmdCopy = commandButton(this, "cmdCopy", tr("&Copy"), s.rect(6000, 1800, 975, 315));
    cmdDelete = commandButton(this, "cmdDelete", tr("&Delete"), s.rect(6000, 2160, 975, 315));
    cmdUp = arrowButton(
        this, "cmdUp", QStringLiteral("5"), Qt::UpArrow, s.rect(6360, 2520, 255, 255));
    cmdDown = arrowButton(
        this, "cmdDown", QStringLiteral("6"), Qt::DownArrow, s.rect(6360, 2760, 255, 255));
    cmdRun = commandButton(this, "cmdRun", tr("&Run"), s.rect(6000, 3120, 975, 375));
    txtConfig = new QLineEdit(this);
    txtConfig->setObjectName(QStringLiteral("txtConfig"));
    txtConfig->setGeometry(s.rect(120, 3720, 6975, 285));
    txtConfig->setReadOnly(true);
    // A stored line of any length is shown whole; QLineEdit would cut it at 32,767.
    txtConfig->setMaxLength(std::numeric_limits<int>::max());

    m_anchors.add(lstConfigs, { 0, 0, 1, 1 });
    for (QWidget* button :
        std::initializer_list<QWidget*> { cmdAdd, cmdChange, cmdCopy, cmdDelete, cmdUp, cmdDown })
        m_anchors.add(button, kFollowsRight);
    // Run stands by the list's foot, the others by its head.
    m_anchors.add(cmdRun, kFollowsBottomRight);
    m_anchors.add(txtConfig, { 0, 1, 1, 1 });

    QWidget* order[]
        = { lstConfigs, cmdAdd, cmdChange, cmdCopy, cmdDelete, cmdUp, cmdDown, cmdRun, txtConfig };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    lstConfigs->setFocus();
    lstConfigs->setPlaceholder(tr(kEmptyListHint));

    connect(lstConfigs, &ListBox::click, this, &LauncherWindow::lstConfigs_Click);
    connect(lstConfigs, &ListBox::dblClick, this, &LauncherWindow::cmdRun_Click);
    connect(cmdRun, &QPushButton::clicked, this, &LauncherWindow::cmdRun_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &LauncherWindow::cmdAdd_Click);
    connect(cmdChange, &QPushButton::clicked, this, &LauncherWindow::cmdChange_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &LauncherWindow::cmdCopy_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &LauncherWindow::cmdDelete_Click);
    connect(cmdUp, &QAbstractButton::clicked, this, &LauncherWindow::cmdUp_Click);
    connect(cmdDown, &QAbstractButton::clicked, this, &LauncherWindow::cmdDown_Click);

    // The history's keys act wherever the focus is in this window, but not in the open editor,
    // which is a window of its own with its own undo in its text boxes.
    auto* undo = new QAction(tr("Undo"), this);
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto* redo = new QAction(tr("Redo"), this);
    redo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    for (QAction* action : { undo, redo }) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(undo, &QAction::triggered, this, &LauncherWindow::undoListStep);
    connect(redo, &QAction::triggered, this, &LauncherWindow::redoListStep);
    connect(&m_session, &LauncherSession::selected, this, &LauncherWindow::select);
    connect(&m_session, &LauncherSession::message, this,
        [this](const QString& text) { m_services.dialogs.error(this, tr(kTitle), text); });
    lstConfigs->installEventFilter(this);
    lstConfigs->viewport()->installEventFilter(this);
    setAcceptDrops(true);

    createFilterBar();
    m_session.model().setMissingFileMark(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    // The mark no taller than the name's letters: a row keeps the height of a line of text.
    const int mark = lstConfigs->fontMetrics().ascent();
    lstConfigs->setIconSize(QSize(mark, mark));
    nameLauncherControls(*this);
    installLauncherKeys(lstConfigs, { cmdRun, cmdChange, cmdDelete, cmdUp, cmdDown });
    setLauncherKeyTooltips(this);
    connect(txtConfig, &QLineEdit::textChanged, this, [this](const QString& line) {
        // The preview looks for the program, on a disk that may not answer.
        constexpr int kPreviewMs = 200;
        txtConfig->setToolTip(
            answerWithin<QString>(kPreviewMs,
                [line, folder = m_services.programFolder] {
                    return startPreviewTooltip(line, folder);
                })
                .value_or(tr(
                    "The program cannot be looked for now: a disk on its way does not answer.")));
        describePreview(*txtConfig, txtConfig->toolTip());
    });
}

bool LauncherWindow::Load()
{
    const ScreenMetrics& screen = m_services.screen;
    // The banner stands in the band above the list; the rest of the window never shows it.
    m_banner = renderBanner(QSize(width(), lstConfigs->y()), roundToInt16(screen.twipsPerPixelX),
        roundToInt16(screen.twipsPerPixelY), screen.twipsPerPixelX, screen.twipsPerPixelY,
        devicePixelRatioF(), Qt::transparent, palette().color(QPalette::WindowText));
    setWindowTitle(windowTitle() + QLatin1Char('v') + QString::number(versionMajor())
        + QLatin1Char('.') + QString::number(versionMinor()));
    const StoreResult loaded = m_session.load();
    if (!loaded) {
        m_services.dialogs.error(nullptr, tr(kTitle), loaded.message);
        return false;
    }
    restoreState();
    return true;
}

void LauncherWindow::lstConfigs_Click()
{
    upToDate(true);
}

QString LauncherWindow::listFullText(const QString& what)
{
    return tr("The list already holds %1 configurations, the most Tarvolin can "
              "keep. Delete one before %2.")
        .arg(kMaxConfigs)
        .arg(what);
}

void LauncherWindow::tellListFull(const QString& what)
{
    m_services.dialogs.error(this, tr(kTitle), listFullText(what));
}

void LauncherWindow::cmdAdd_Click()
{
    showWholeList();
    upToDate();
    const int before = selectedRow();
    const std::optional<ListEdit> add = appended(configs(), { newConfig() });
    if (!add) {
        tellListFull(tr("adding another"));
        return;
    }
    // The new row stands in the list while the editor is open; it goes in as edited.
    m_session.model().apply(*add);
    select(add->first);
    const Config edited = edit(newConfig());
    m_session.model().apply(add->undone());
    m_session.append(tr("Add"), { edited }, before);
}

void LauncherWindow::cmdChange_Click()
{
    const int index = selectedRow();
    if (index == -1 || pickedNow() != index)
        return;
    const Config edited = edit(configs().at(index));
    if (edited == configs().at(index))
        m_session.save(); // nothing to undo: the history keeps the command before it
    else
        m_session.edit(index, edited);
    // An edited name the filter no longer finds is shown in the whole list.
    const int now = findConfig(configs(), edited, index);
    if (now >= 0 && m_filter.shownRow(now) < 0) {
        showWholeList();
        select(now);
    }
}

void LauncherWindow::cmdCopy_Click()
{
    const int index = selectedRow();
    if (index == -1 || pickedNow() != index)
        return;
    if (!m_session.copy(index))
        tellListFull(tr("copying another"));
}

void LauncherWindow::cmdDelete_Click()
{
    const int index = selectedRow();
    if (index == -1 || pickedNow() != index)
        return;
    const QString prompt = tr("Really delete this config:\r\n") + configs().at(index).name;
    if (m_services.dialogs.ask(this, prompt, kButtonsYesNo, tr("Delete a Tarvolin config"))
        == kAnswerYes)
        m_session.remove(index);
}

void LauncherWindow::cmdUp_Click()
{
    const int index = selectedRow();
    if (index > 0 && !m_filter.isFiltering() && pickedNow() == index)
        m_session.move(index, true);
}

void LauncherWindow::cmdDown_Click()
{
    const int index = selectedRow();
    if (index >= 0 && !m_filter.isFiltering() && pickedNow() == index
        && index < configs().size() - 1)
        m_session.move(index, false);
}

void LauncherWindow::sortByName()
{
    // The filter's rows are not the whole list the sort orders.
    if (m_filter.isFiltering())
        return;
    upToDate();
    if (!isSortedByName(configs()))
        m_session.sortByName(selectedRow());
}

void LauncherWindow::undoListStep()
{
    upToDate();
    m_session.undo();
}

void LauncherWindow::redoListStep()
{
    upToDate();
    m_session.redo();
}

int LauncherWindow::upToDate(bool byClick)
{
    const int selected = selectedRow();
    const CaughtUp caught = byClick ? m_session.pick(selected) : m_session.catchUp(selected);
    if (caught.listChanged && caught.selected != selected)
        select(caught.selected);
    else if (caught.selected >= 0)
        showLine(configs().at(caught.selected).cmdLine);
    else if (caught.listChanged)
        txtConfig->clear();
    return caught.selected;
}

int LauncherWindow::pickedNow()
{
    const int index = selectedRow();
    if (index < 0)
        return -1;
    const QString name = configs().at(index).name;
    const int now = upToDate();
    if (now < 0)
        tellPickGone(name);
    return now;
}

void LauncherWindow::tellPickGone(const QString& name)
{
    m_services.dialogs.error(this, tr(kTitle),
        name.isNull() ? tr("The configuration you picked is no longer in the list: another "
                           "program changed or removed it. Nothing was done.")
                      : tr("\"%1\" as you picked it is no longer in the list: another program "
                           "changed or removed it. Nothing was done.")
                            .arg(name));
}

void LauncherWindow::select(int row, bool again)
{
    {
        const QSignalBlocker quiet(lstConfigs);
        lstConfigs->setListIndex(shownRow(row));
    }
    row = selectedRow();
    if (row >= 0)
        showLine(configs().at(row).cmdLine);
    else if (again)
        txtConfig->clear();
}

void LauncherWindow::showLine(const QString& line)
{
    txtConfig->setText(line);
    // From its start: the program and its options say more than the last disk's path.
    txtConfig->setCursorPosition(0);
}

void LauncherWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Back from a file manager, where the user may have moved a game's files.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_session.model().recheckFiles();
}

void LauncherWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_banner);
}

void LauncherWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_anchors.apply(size() - m_openingSize);
}

void LauncherWindow::closeEvent(QCloseEvent* event)
{
    upToDate();
    m_session.save();
    keepState();
    event->accept();
}

} // namespace tarvolin
