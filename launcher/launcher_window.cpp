#include "launcher/launcher_window.h"

#include "app/conversions.h"
#include "app/dialogs.h"
#include "app/process_start.h"
#include "editor/editor_window.h"
#include "launcher/banner.h"
#include "launcher/launcher_keys.h"
#include "launcher/list_commands.h"
#include "launcher/start_messages.h"
#include "store/config_store.h"
#include "store/key_format.h"
#include "widgets/accessible_names.h"
#include "widgets/fonts.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoopLocker>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QToolButton>
#include <limits>

namespace tarvolin {

namespace {

const QString kCaption = QStringLiteral("Tarvolin by Quorvane ");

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
    // Only a face of that name has the arrowheads; looked up once, for both buttons.
    static const bool haveMarlett = isInstalledFamily(QStringLiteral("Marlett"));
    if (haveMarlett) {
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
void nameLauncherControls(QWidget& window)
{
    static constexpr ControlName names[] = {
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
    nameControls(window, names);
}

} // namespace

LauncherWindow::LauncherWindow(ConfigStore& store, const Services& services, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowCloseButtonHint)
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
    // Opens at the layout's size, and never gets smaller than that: below it the controls
    // would overlap.
    m_openingSize = s.size(7305, 4215);
    resize(m_openingSize);
    setMinimumSize(m_openingSize);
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
    lstConfigs->setPlaceholder(QStringLiteral("No configurations yet: Add makes one."));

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
    m_undo = new QAction(QStringLiteral("Undo"), this);
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo = new QAction(QStringLiteral("Redo"), this);
    m_redo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    for (QAction* action : { m_undo, m_redo }) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(m_undo, &QAction::triggered, this, &LauncherWindow::undoListStep);
    connect(m_redo, &QAction::triggered, this, &LauncherWindow::redoListStep);
    lstConfigs->installEventFilter(this);
    lstConfigs->viewport()->installEventFilter(this);
    setAcceptDrops(true);

    nameLauncherControls(*this);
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
    // The banner stands in the band above the list; the rest of the window never shows it.
    m_banner = renderBanner(QSize(width(), lstConfigs->y()), TwipsX, TwipsY,
        m_services.screen.twipsPerPixelX, m_services.screen.twipsPerPixelY, devicePixelRatioF(),
        Qt::transparent, palette().color(QPalette::WindowText));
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
    // The list as the store holds it now. Where it changed, the rows moved under the pointer: a
    // double-click of which this is the first click starts what was picked on the old list.
    bool listChanged = false;
    const int picked = upToDate(&listChanged);
    if (listChanged) {
        m_pickedAtReload = picked;
        m_reloadedByClick.start();
    }
}

bool LauncherWindow::doubleClickAfterReload()
{
    const bool within = m_reloadedByClick.isValid()
        && m_reloadedByClick.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval();
    m_reloadedByClick.invalidate();
    if (!within)
        return false;
    lstConfigs->setListIndex(m_pickedAtReload);
    if (m_pickedAtReload >= 0)
        cmdRun_Click();
    return true;
}

void LauncherWindow::cmdRun_Click()
{
    // The configuration the user picked, wherever another launcher's save has put it.
    const int index = upToDate();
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

QString LauncherWindow::listFullText(const QString& what)
{
    return QStringLiteral("The list already holds %1 configurations, the most Tarvolin can "
                          "keep. Delete one before %2.")
        .arg(kMaxConfigCount)
        .arg(what);
}

void LauncherWindow::tellListFull(const QString& what)
{
    m_services.dialogs.error(this, kTitle, listFullText(what));
}

void LauncherWindow::cmdAdd_Click()
{
    upToDate();
    const int before = lstConfigs->listIndex();
    const int index = addConfig(m_store, m_names);
    if (index == -1) {
        tellListFull(QStringLiteral("adding another"));
        return;
    }
    Tag = plainStr(index);
    lstConfigs->setListIndex(index);
    showEditor();
    record(std::make_unique<AppendStep>(m_store, m_names, stepTarget(), QStringLiteral("Add"),
        m_names.item(index), m_store.CmdLines.at(index), before, -1, true));
}

void LauncherWindow::cmdChange_Click()
{
    const int index = lstConfigs->listIndex();
    if (index == -1 || upToDate() != index)
        return;
    const QString oldName = m_names.item(index);
    const QString oldLine = m_store.CmdLines.at(index);
    Tag = plainStr(index);
    showEditor();
    const QString newName = m_names.item(index);
    const QString newLine = m_store.CmdLines.at(index);
    if (newName == oldName && newLine == oldLine) {
        // Nothing to undo: the history keeps the step before it.
        showLine(newLine);
        if (save().merged)
            m_history.clear();
        return;
    }
    record(std::make_unique<EditStep>(
        m_store, m_names, stepTarget(), index, oldName, oldLine, newName, newLine));
}

void LauncherWindow::cmdCopy_Click()
{
    const int index = lstConfigs->listIndex();
    if (index == -1 || upToDate() != index)
        return;
    if (m_store.ConfigCount >= kMaxConfigCount) {
        tellListFull(QStringLiteral("copying another"));
        return;
    }
    record(std::make_unique<AppendStep>(m_store, m_names, stepTarget(), QStringLiteral("Copy"),
        m_names.item(index), m_store.CmdLines.at(index), index, index, false));
}

void LauncherWindow::cmdDelete_Click()
{
    const int index = lstConfigs->listIndex();
    if (index == -1 || upToDate() != index)
        return;
    const QString prompt
        = QStringLiteral("Really delete this config:\r\n") + lstConfigs->text(index);
    if (m_services.dialogs.ask(
            this, prompt, kButtonsYesNo, QStringLiteral("Delete a Tarvolin config"))
        != kAnswerYes)
        return;
    record(std::make_unique<DeleteStep>(
        m_store, m_names, stepTarget(), index, m_names.item(index), m_store.CmdLines.at(index)));
}

void LauncherWindow::cmdUp_Click()
{
    const int index = lstConfigs->listIndex();
    if (index <= 0 || upToDate() != index)
        return;
    record(std::make_unique<MoveStep>(
        m_store, m_names, stepTarget(), QStringLiteral("Move up"), index, index - 1));
}

void LauncherWindow::cmdDown_Click()
{
    const int index = lstConfigs->listIndex();
    if (index < 0 || upToDate() != index || index >= m_store.ConfigCount - 1)
        return;
    record(std::make_unique<MoveStep>(
        m_store, m_names, stepTarget(), QStringLiteral("Move down"), index, index + 1));
}

void LauncherWindow::sortByName()
{
    upToDate();
    if (isSortedByName(m_names))
        return;
    QList<int> order = sortByNameOrder(m_names);
    record(std::make_unique<ReorderStep>(m_store, m_names, stepTarget(),
        QStringLiteral("Sort by name"), std::move(order), lstConfigs->listIndex()));
}

void LauncherWindow::undoListStep()
{
    upToDate();
    if (m_history.canUndo())
        m_history.undo();
    dropStaleHistory();
}

void LauncherWindow::redoListStep()
{
    upToDate();
    if (m_history.canRedo())
        m_history.redo();
    dropStaleHistory();
}

void LauncherWindow::record(std::unique_ptr<ListStep> step)
{
    m_history.push(step.release()); // does the step, and so saves
    dropStaleHistory();
}

void LauncherWindow::dropStaleHistory()
{
    // Not from within a step: the stack is still running it.
    if (m_historyStale)
        m_history.clear();
    m_historyStale = false;
}

void LauncherWindow::stepDone(const std::function<int()>& selectionAfterSave, bool replay)
{
    // A save made on what another launcher saved leaves the steps before it out of step.
    if (save().merged)
        m_historyStale = true;
    const int selection = selectionAfterSave();
    select(selection);
    if (selection >= 0)
        showLine(m_store.CmdLines.at(selection));
    else if (replay)
        txtConfig->clear(); // an undone Add leaves no line to show
}

void LauncherWindow::showListMenu(std::optional<QPoint> globalPos)
{
    // The Menu key may come as a key and as a menu request at once; one menu is enough.
    if (m_menuOpen)
        return;
    const int index = lstConfigs->listIndex();
    const int count = m_store.ConfigCount;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuConfigs"));
    auto item = [&menu](const QString& text, const QString& keys, bool enabled, auto handler) {
        QAction* action
            = menu.addAction(keys.isEmpty() ? text : text + QLatin1Char('\t') + keys, handler);
        action->setEnabled(enabled);
        return action;
    };
    // Shortcuts are only shown here, not given to the actions: the list's keys act on their own,
    // and in the open menu Enter must pick the highlighted item.
    item(QStringLiteral("&Run"), QStringLiteral("Enter"), index >= 0, [this] { cmdRun->click(); });
    item(QStringLiteral("&Edit"), QStringLiteral("F2"), index >= 0, [this] { cmdChange->click(); });
    item(QStringLiteral("&Copy"), {}, index >= 0 && count < kMaxConfigCount,
        [this] { cmdCopy->click(); });
    item(QStringLiteral("&Delete"), QStringLiteral("Del"), index >= 0,
        [this] { cmdDelete->click(); });
    menu.addSeparator();
    item(QStringLiteral("Move &up"), QStringLiteral("Alt+Up"), index > 0,
        [this] { cmdUp->click(); });
    item(QStringLiteral("Move do&wn"), QStringLiteral("Alt+Down"), index >= 0 && index < count - 1,
        [this] { cmdDown->click(); });
    menu.addSeparator();
    const QString undoText = m_history.canUndo()
        ? QStringLiteral("U&ndo %1").arg(m_history.undoText())
        : QStringLiteral("U&ndo");
    const QString redoText = m_history.canRedo()
        ? QStringLiteral("Red&o %1").arg(m_history.redoText())
        : QStringLiteral("Red&o");
    item(undoText, QStringLiteral("Ctrl+Z"), m_history.canUndo(), [this] { undoListStep(); });
    item(redoText, QStringLiteral("Ctrl+Shift+Z"), m_history.canRedo(), [this] { redoListStep(); });
    menu.addSeparator();
    item(QStringLiteral("&Sort by name"), {}, !isSortedByName(m_names), [this] { sortByName(); });

    QPoint at;
    if (globalPos) {
        at = *globalPos;
    } else {
        const QRect row = index >= 0 ? lstConfigs->itemRect(index) : QRect();
        at = lstConfigs->viewport()->mapToGlobal(row.isValid() ? row.bottomLeft() : QPoint(0, 0));
    }
    m_menuOpen = true;
    menu.exec(at);
    m_menuOpen = false;
}

bool LauncherWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The second click lands on what now stands where the picked row stood.
    if (event->type() == QEvent::MouseButtonDblClick && watched == lstConfigs->viewport()
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && doubleClickAfterReload())
        return true;
    if (event->type() == QEvent::ContextMenu
        && (watched == lstConfigs || watched == lstConfigs->viewport())) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        if (request->reason() == QContextMenuEvent::Mouse)
            showListMenu(request->globalPos());
        else
            showListMenu();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int LauncherWindow::upToDate(bool* listChanged)
{
    const int selected = lstConfigs->listIndex();
    const CaughtUp caught = catchUp(m_store, m_names, selected);
    if (listChanged)
        *listChanged = caught.listChanged;
    if (caught.listChanged) {
        // The history's steps were taken on the list as it was; an undo would act on
        // configurations that are no longer where the step left them.
        m_history.clear();
        if (caught.selected != selected)
            select(caught.selected);
    }
    if (!caught.message.isEmpty())
        m_services.dialogs.error(this, kTitle, caught.message);
    if (caught.selected >= 0)
        showLine(m_store.CmdLines.at(caught.selected));
    else if (caught.listChanged)
        txtConfig->clear();
    return caught.selected;
}

void LauncherWindow::select(int index)
{
    const QSignalBlocker quiet(lstConfigs);
    lstConfigs->setListIndex(index);
}

void LauncherWindow::showLine(const QString& line)
{
    txtConfig->setText(line);
    // From its start: the program and its options say more than the last disk's path.
    txtConfig->setCursorPosition(0);
}

StoreResult LauncherWindow::save()
{
    const StoreResult saved = m_store.SaveConfigs(m_names);
    if (!saved.message.isEmpty())
        m_services.dialogs.error(this, kTitle, saved.message);
    return saved;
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
    save();
    event->accept();
}

} // namespace tarvolin
