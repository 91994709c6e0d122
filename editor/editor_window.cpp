#include "editor/editor_window.h"

#include "app/bounded_answer.h"
#include "app/dialogs.h"
#include "cmdline/command_split.h"
#include "cmdline/form_rewrite.h"
#include "cmdline/line_words.h"
#include "cmdline/start_folder.h"
#include "editor/drop_target.h"
#include "editor/palette_view.h"
#include "widgets/accessible_names.h"
#include "widgets/fonts.h"
#include "widgets/window_hints.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPromise>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <memory>

namespace tarvolin {

using namespace Qt::StringLiterals;

namespace {

const char* const kCaption
    = QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Tarvolin - change Config ");
const char* const kTooLongTitle
    = QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Tarvolin - command line too long");

// Label1(1) says which form the lists write; the classic note is the one for WinUAE's options.
const char* const kClassicNote = QT_TRANSLATE_NOOP("tarvolin::EditorWindow",
    "Note: The lists contain most parameters used by WinUAE 0.6.9.12 and may change in newer "
    "versions!");
const char* const kFsUaeNote = QT_TRANSLATE_NOOP("tarvolin::EditorWindow",
    "Note: This line starts fs-uae: the lists write its --key=value options; greyed entries "
    "have none.");
QString winUaeNote()
{
    return QCoreApplication::translate("EditorWindow",
        "Note: This line starts WinUAE: the lists write what today's WinUAE reads; greyed "
        "entries have none.");
}

QFont hintFont()
{
    // Where "MS Sans Serif" is missing, the default sans-serif face at the same size.
    QFont font = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
        ? QFont(QStringLiteral("MS Sans Serif"))
        : QFont();
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

// What a screen reader says for each control; the option lists and the browser have no label of
// their own, and the file buttons' captions alone do not say what they add.
void nameEditorControls(QWidget& window)
{
    static constexpr const char* kOptionHint = QT_TRANSLATE_NOOP("tarvolin::EditorWindow",
        "Space or a double-click adds the option to the command line, or takes it out; an option "
        "on the line is checked");
    static constexpr ControlName names[] = {
        { "txtName", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Name"),
            QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "The name of the configuration") },
        { "txtCmdline", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Command line"),
            QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "The emulator's command line") },
        { "lstCmd0", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Memory options"), kOptionHint },
        { "lstCmd1", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Serial and parallel ports"),
            kOptionHint },
        { "lstCmd2", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Sound options"), kOptionHint },
        { "lstCmd3", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Special settings"), kOptionHint },
        { "lstCmd4", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Frame rate and window"),
            kOptionHint },
        { "lstCmd5", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "CPU speed"), kOptionHint },
        { "lstCmd6", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Input devices"), kOptionHint },
        { "lstCmd7", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Screen modes"), kOptionHint },
        { "Drive1", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Drive"),
            QT_TRANSLATE_NOOP("tarvolin::EditorWindow",
                "The drive whose folders are listed; Up and Down pick another") },
        { "Dir1", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Folders"),
            QT_TRANSLATE_NOOP("tarvolin::EditorWindow",
                "Enter or a double-click opens a folder and lists its files; the rows above the "
                "open folder lead back up") },
        { "File1", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Files"),
            QT_TRANSLATE_NOOP("tarvolin::EditorWindow",
                "A double-click adds the file as the emulator's program; Alt+0 to Alt+3 add it "
                "as a floppy drive, Alt+R as the ROM, Alt+E as the program") },
        { "cmdAddPath", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Add Path"),
            QT_TRANSLATE_NOOP(
                "tarvolin::EditorWindow", "Add the open folder as a mounted volume (Alt+P)") },
        { "cmdAddFile0", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Add file as DF0:"),
            QT_TRANSLATE_NOOP(
                "tarvolin::EditorWindow", "Add the selected file as floppy drive DF0: (Alt+0)") },
        { "cmdAddFile1", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Add file as DF1:"),
            QT_TRANSLATE_NOOP(
                "tarvolin::EditorWindow", "Add the selected file as floppy drive DF1: (Alt+1)") },
        { "cmdAddFile2", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Add file as DF2:"),
            QT_TRANSLATE_NOOP(
                "tarvolin::EditorWindow", "Add the selected file as floppy drive DF2: (Alt+2)") },
        { "cmdAddFile3", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Add file as DF3:"),
            QT_TRANSLATE_NOOP(
                "tarvolin::EditorWindow", "Add the selected file as floppy drive DF3: (Alt+3)") },
        { "cmdAddFile4", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Add file as ROM"),
            QT_TRANSLATE_NOOP(
                "tarvolin::EditorWindow", "Add the selected file as the ROM image (Alt+R)") },
        { "cmdAddFile5", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "Add file as exe"),
            QT_TRANSLATE_NOOP("tarvolin::EditorWindow",
                "Add the selected file as the emulator's program (Alt+E)") },
        { "cmdOK", QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "OK"),
            QT_TRANSLATE_NOOP(
                "tarvolin::EditorWindow", "Keep the changes and close the editor (Alt+O, Enter)") },
    };
    nameControls(window, "tarvolin::EditorWindow", names);
}

} // namespace

EditorWindow::EditorWindow(const Config& config, const Services& services, QWidget* parent)
    : QDialog(parent, editorWindowFlags())
    , m_services(services)
{
    setObjectName(QStringLiteral("frmChange"));
    setWindowTitle(tr(kCaption));
    setWindowIcon(programIcon());
    setModal(true);
    createControls();
    keepOffTaskbar(this);
    holdMinimumSize(this);
    Load(config);
    findInstalledEmulator();
}

void EditorWindow::findInstalledEmulator()
{
    // A folder of PATH on a mount that no longer answers must not hold the window up.
    connect(&m_installed, &QFutureWatcher<EmulatorForm>::finished, this, [this] {
        if (m_installed.future().resultCount() == 0)
            return;
        m_emptyLineForm = m_installed.result();
        followProgram(txtCmdline->text());
    });
    auto promise = std::make_shared<QPromise<EmulatorForm>>();
    m_installed.setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise] {
        promise->addResult(installedEmulatorForm());
        promise->finish();
    });
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::createControls()
{
    const ScreenMetrics& s = m_services.screen;
    // Opens at the layout's size and never gets smaller: below it the controls would overlap.
    constexpr int kLayoutWidth = 8715;
    constexpr int kLayoutHeight = 5070;
    m_openingSize = s.size(kLayoutWidth, kLayoutHeight);
    resize(m_openingSize);
    setMinimumSize(m_openingSize);
    move(s.pixelsX(270), s.pixelsY(615));

    auto makeLabel = [&](const char* name, const QString& caption, const QRect& geometry) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(geometry);
        return l;
    };
    auto makeButton = [&](const QString& name, const QString& caption, const QRect& geometry) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(geometry);
        return b;
    };

    txtName = new QLineEdit(QStringLiteral("txtName"), this);
    txtName->setObjectName(QStringLiteral("txtName"));
    // A name has no limit of its own; QLineEdit's default would cut a stored one at 32,767.
    txtName->setMaxLength(std::numeric_limits<int>::max());
    txtName->setGeometry(s.rect(1050, 60, 4695, 285));
    label[0] = makeLabel("label0", tr("Name:"), s.rect(120, 120, 750, 255));
    cmdOK = makeButton(QStringLiteral("cmdOK"), tr("&OK"), s.rect(6720, 60, 1815, 255));
    cmdOK->setDefault(true);
    txtCmdline = new QLineEdit(QStringLiteral("txtCmdline"), this);
    txtCmdline->setObjectName(QStringLiteral("txtCmdline"));
    txtCmdline->setGeometry(s.rect(1050, 360, 7575, 285));
    // The limit is kept by guardCmdline(), which refuses with a message where QLineEdit's
    // own limit would cut a paste or drop silently.
    txtCmdline->setMaxLength(std::numeric_limits<int>::max());
    label[1] = makeLabel("label1", tr("Command:"), s.rect(120, 420, 855, 255));

    // below: where what stands under the hint begins, the option lists, the next hint or the
    // window's bottom edge.
    const struct {
        const char* name;
        const char* caption;
        int left, top, width, height, below;
    } hints[3] = {
        { "Label1_0",
            QT_TRANSLATE_NOOP("tarvolin::EditorWindow",
                "Edit the command-line manually and/or double click on the list-entries to add "
                "to the commandline ..."),
            120, 780, 8490, 195, 1080 },
        { "Label1_1", nullptr, 0, 4620, 8700, 195, 4860 },
        { "Label1_2",
            QT_TRANSLATE_NOOP("tarvolin::EditorWindow",
                "Tip: A doubleclick in the parameter-lists (the left 4 columns) also removes "
                "the entry if it already exists!!"),
            0, 4860, 8730, 195, kLayoutHeight },
    };
    // The hints size themselves to their captions, so their room is the rest of the window's
    // width, and down to what stands below them: a face taller than the layout's (a stand-in
    // for MS Sans Serif) would run the last one past the window's edge, its descenders cut off.
    // One font for all three keeps them alike, and fits either note.
    QList<FitText> hintTexts;
    for (int i = 0; i < 3; ++i) {
        Label1[i] = makeLabel(hints[i].name, tr(hints[i].caption ? hints[i].caption : kClassicNote),
            s.rect(hints[i].left, hints[i].top, hints[i].width, hints[i].height));
        hintTexts.append({ Label1[i]->text(), width() - Label1[i]->x(),
            s.pixelsY(hints[i].below) - Label1[i]->y() });
    }
    hintTexts.append({ tr(kFsUaeNote), width() - Label1[1]->x(), hintTexts[1].height });
    hintTexts.append({ winUaeNote(), width() - Label1[1]->x(), hintTexts[1].height });
    // A little smaller than other captions may go: a tall face has no line to spare down there.
    const QFont hintsFont = fittingFont(hintFont(), hintTexts, this, 6.5);
    for (QLabel* hint : Label1) {
        hint->setFont(hintsFont);
        hint->adjustSize();
    }

    for (int i = 0; i < kOptionListCount; ++i) {
        const TwipsRect& g = optionLists()[i].geometry;
        lstCmd[i] = new ListBox(this);
        lstCmd[i]->setObjectName(QStringLiteral("lstCmd%1").arg(i));
        lstCmd[i]->setGeometry(s.rect(g.left, g.top, g.width, g.height));
    }
    fillOptionLists();

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(s.rect(6240, 1080, 2175, 315));
    Dir1 = new BrowserList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(s.rect(6240, 1380, 2175, 1155));
    File1 = new BrowserList(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(s.rect(6180, 2520, 1395, 2010));
    cmdAddPath
        = makeButton(QStringLiteral("cmdAddPath"), tr("Add &Path"), s.rect(7620, 2580, 1035, 315));
    label[2] = makeLabel("label2", tr("Add File as"), s.rect(7620, 3120, 870, 255));

    const struct {
        const char* caption;
        int left, top;
    } fileButtons[kAddFileButtonCount] = {
        { QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "DF&0:"), 7620, 3420 },
        { QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "DF&1:"), 8160, 3420 },
        { QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "DF&2:"), 7620, 3780 },
        { QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "DF&3:"), 8160, 3780 },
        { QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "&ROM"), 7620, 4200 },
        { QT_TRANSLATE_NOOP("tarvolin::EditorWindow", "&exe"), 8160, 4200 },
    };
    for (int i = 0; i < kAddFileButtonCount; ++i) {
        cmdAddFile[i] = makeButton(QStringLiteral("cmdAddFile%1").arg(i),
            tr(fileButtons[i].caption), s.rect(fileButtons[i].left, fileButtons[i].top, 495, 315));
    }

    QList<FitText> captions;
    for (QLabel* l : label)
        captions.append({ l->text(), l->width() });
    const QFont captionFont = fittingFont(font(), captions, this);
    for (QLabel* l : label) {
        l->setFont(captionFont);
        // Text at the top of its place, as the layout's labels were drawn, lines it up with the
        // text of the box beside it.
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    QWidget* order[] = { txtName, txtCmdline, File1, cmdAddFile[5], lstCmd[0], lstCmd[6], lstCmd[5],
        lstCmd[1], lstCmd[4], lstCmd[2], lstCmd[7], lstCmd[3], Drive1, Dir1, cmdAddPath,
        cmdAddFile[0], cmdAddFile[1], cmdAddFile[2], cmdAddFile[3], cmdAddFile[4], cmdOK };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdOK, &QPushButton::clicked, this, &EditorWindow::cmdOK_Click);
    for (int i = 0; i < kOptionListCount; ++i) {
        connect(lstCmd[i], &ListBox::dblClick, this, [this, i] { lstCmd_DblClick(i); });
        lstCmd[i]->installEventFilter(this);
    }
    // The browser reads in the palette's size, so its short lists show a few more entries.
    for (QWidget* w : std::initializer_list<QWidget*> { Drive1, Dir1, File1 })
        w->setFont(lstCmd[0]->font());
    Dir1->setIconSize(QSize(12, 12));
    m_browser = new FileBrowser(Drive1, Dir1, File1, this);
    connect(m_browser, &FileBrowser::File1DblClick, this, [this] { cmdAddFile_Click(5); });
    for (int i = 0; i < kAddFileButtonCount; ++i)
        connect(cmdAddFile[i], &QPushButton::clicked, this, [this, i] { cmdAddFile_Click(i); });
    connect(cmdAddPath, &QPushButton::clicked, this, &EditorWindow::cmdAddPath_Click);
    acceptFileDrops(this, txtCmdline, { txtName, txtCmdline }, m_services.programFolder);
    connect(txtCmdline, &QLineEdit::textChanged, this, &EditorWindow::guardCmdline);
    connect(txtCmdline, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        if (!m_guarding)
            m_acceptedCaret = now;
    });
    connect(txtCmdline, &QLineEdit::textChanged, this, &EditorWindow::followProgram);

    nameEditorControls(*this);
    anchorControls();
}

void EditorWindow::anchorControls()
{
    // The option lists keep the size that shows each of their entries; the room the window
    // gains goes to the browser and the command line, the folder and file lists halving what
    // it gains in height.
    m_anchors.add(cmdOK, kFollowsRight);
    m_anchors.add(txtCmdline, kGrowsRight);
    m_anchors.add(Drive1, kGrowsRight);
    m_anchors.add(Dir1, { 0, 0, 1, 0.5 });
    m_anchors.add(File1, { 0, 0.5, 1, 1 });
    // The buttons stand beside the file list, from its top.
    m_anchors.add(cmdAddPath, { 1, 0.5, 1, 0.5 });
    m_anchors.add(label[2], { 1, 0.5, 1, 0.5 });
    for (QPushButton* button : cmdAddFile)
        m_anchors.add(button, { 1, 0.5, 1, 0.5 });
    m_anchors.add(Label1[1], kFollowsBottom);
    m_anchors.add(Label1[2], kFollowsBottom);
}

void EditorWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_anchors.apply(size() - m_openingSize);
}

void EditorWindow::fillOptionLists()
{
    // The rows share what the shortest list leaves each of its rows, so that no list scrolls
    // whatever the rounding of twips to pixels; the font follows from that and the widths.
    int rowHeight = m_services.screen.pixelsY(195);
    QList<OptionListRoom> rooms;
    for (int i = 0; i < kOptionListCount; ++i) {
        const QStringList& items = optionLists()[i].items;
        const int inside = lstCmd[i]->height() - 2 * lstCmd[i]->frameWidth();
        rowHeight = std::min(rowHeight, inside / int(items.size()));
        rooms.append({ items, lstCmd[i]->width() - 2 * lstCmd[i]->frameWidth() });
    }
    const QFont font = fitOptionFont(lstCmd[0]->font(), rowHeight, rooms);
    for (int i = 0; i < kOptionListCount; ++i) {
        ListBox* list = lstCmd[i];
        list->setFont(font);
        m_delegates[i] = new OptionItemDelegate(rowHeight, i, list);
        list->setItemDelegate(m_delegates[i]);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->addItems(optionLists()[i].items);
    }
    showForm(m_form);
}

void EditorWindow::showForm(EmulatorForm form)
{
    m_form = form;
    for (int i = 0; i < kOptionListCount; ++i) {
        ListBox* list = lstCmd[i];
        m_delegates[i]->setForm(form);
        const QStringList& texts = optionItems(form, i);
        for (int row = 0; row < texts.size(); ++row) {
            if (list->text(row) != texts.at(row))
                list->setText(row, texts.at(row));
            const QString& item = texts.at(row);
            const std::optional<QString> fragment = formFragment(form, i, item);
            // The classic form writes every entry; a comment item has no option in any form.
            list->setItemEnabled(row, fragment || form == EmulatorForm::Classic);
            const SpokenOption spoken = spokenOption(form, i, item);
            list->setItemSpoken(row, spoken.name, spoken.description);
            // The narrow lists have no room for most option texts; the tip always shows it.
            if (fragment)
                list->setItemToolTip(row, optionLabel(item) + u": "_s + fragment->chopped(1));
            else if (optionFragment(item))
                list->setItemToolTip(row,
                    optionLabel(item)
                        + (form == EmulatorForm::WinUae ? tr(": today's WinUAE has no such option")
                                                        : tr(": fs-uae has no such option")));
        }
        list->viewport()->update();
    }
    lstCmd[kCpuSpeedList]->setAccessibleName(
        form == EmulatorForm::FsUae ? tr("Amiga model") : tr("CPU speed"));
    Label1[1]->setText(form == EmulatorForm::FsUae ? tr(kFsUaeNote)
            : form == EmulatorForm::WinUae         ? winUaeNote()
                                                   : tr(kClassicNote));
    Label1[1]->adjustSize();
}

EmulatorForm EditorWindow::toolsForm(const QString& text) const
{
    return splitCommandLine(text).isEmpty() ? m_emptyLineForm : emulatorForm(text);
}

QString EditorWindow::toolLine() const
{
    const QString text = txtCmdline->text();
    if (m_emptyLineForm == EmulatorForm::FsUae && splitCommandLine(text).isEmpty())
        return withProgram(text, u"fs-uae "_s);
    return text;
}

QStringList EditorWindow::File1Names() const
{
    QStringList names;
    const QAbstractItemModel* files = File1->model();
    for (int row = 0; row < files->rowCount(); ++row)
        names.append(files->index(row, 0).data().toString());
    return names;
}

void EditorWindow::Load(const Config& config)
{
    txtName->setText(config.name);
    // Qt reads "[*]" in a title as the modified-mark placeholder and hides it; a name is
    // shown exactly as typed.
    setWindowTitle(windowTitle()
        + QString(txtName->text()).replace(QLatin1String("[*]"), QLatin1String("[*][*]")));
    const QString& cmdLine = config.cmdLine;
    m_acceptedCmdline = cmdLine; // a stored line is taken whole, whatever its length
    // A stored line is shown as it is stored, never rewritten for its program.
    m_lineForm = emulatorForm(cmdLine);
    showForm(m_lineForm);
    txtCmdline->setText(cmdLine);
    // Editing a game starts where its disks are, looked for beside the window: one may be on a
    // mount that does not answer.
    constexpr int kStartFolderMs = 100;
    const QString disks = answerWithin<QString>(kStartFolderMs, [line = cmdLine] {
        return startFolderFor(line);
    }).value_or(QString());
    m_browser->setDir1Path(disks.isEmpty() ? QDir::currentPath() : disks);
    txtName->setFocus();
    txtName->setSelection(0, txtName->text().size());
}

Config EditorWindow::config() const
{
    return { txtName->text(), txtCmdline->text() };
}

void EditorWindow::cmdOK_Click()
{
    accept();
}

void EditorWindow::lstCmd_DblClick(int Index)
{
    ListBox* list = lstCmd[Index];
    const int row = list->listIndex();
    if (row < 0)
        return;
    const QString line = toolLine();
    const std::optional<CmdlineEdit> toggle = toggleItem(line, Index, list->text(row));
    if (!toggle)
        return; // a comment line, or an entry the line's emulator has no option for
    const CmdlineEdit& edit = *toggle;
    if (edit.kind == CmdlineEdit::Kind::Replace) {
        replaceCmdline(edit.text);
    } else if (edit.kind == CmdlineEdit::Kind::Remove) {
        // Through the selection, so the caret stays where the option stood.
        txtCmdline->setSelection(int(edit.position), int(edit.length));
        txtCmdline->insert(QString());
    } else {
        setCmdline(applyEdit(line, edit));
    }
}

void EditorWindow::cmdAddFile_Click(int Index)
{
    const QString fileName = m_browser->File1FileName();
    // The program goes in place of the program word, so it needs none put in before it; and
    // without a file nothing goes in.
    const QString line = Index == 5 || fileName.isEmpty() ? txtCmdline->text() : toolLine();
    const CmdlineInsertion insertion = Index < kFloppyDriveCount
        ? insertDrive(
            line, Index, m_browser->File1Folder(), fileName, File1Names(), m_services.programFolder)
        : insertFile(line, Index, m_browser->File1Folder(), fileName, m_services.programFolder);
    // The focus goes first, so that a screen reader is in the box when the text changes and
    // speaks what went in.
    if (fitsCmdline(txtCmdline->text(), insertion.text))
        txtCmdline->setFocus();
    if (!setCmdline(insertion.text))
        return;
    txtCmdline->setCursorPosition(int(insertion.caret));
}

void EditorWindow::cmdAddPath_Click()
{
    const CmdlineInsertion insertion = insertPath(toolLine(), m_browser->Dir1Path());
    // The focus goes first, so that a screen reader is in the box when the text changes and
    // speaks what went in.
    if (fitsCmdline(txtCmdline->text(), insertion.text))
        txtCmdline->setFocus();
    if (!setCmdline(insertion.text))
        return;
    txtCmdline->setCursorPosition(int(insertion.caret));
}

void EditorWindow::followProgram(const QString& text)
{
    for (OptionItemDelegate* delegate : m_delegates)
        delegate->setLine(text);
    const EmulatorForm form = toolsForm(text);
    if (form == m_form) {
        for (ListBox* list : lstCmd)
            list->viewport()->update();
    } else {
        showForm(form);
    }
    // The bold entries are checked for a screen reader, which hears each one that changes.
    for (int i = 0; i < kOptionListCount; ++i) {
        for (int row = 0; row < lstCmd[i]->count(); ++row)
            lstCmd[i]->setItemChecked(row, itemOnLine(text, i, lstCmd[i]->text(row)));
    }
    // The fragments follow the program word alone: a line typed or pasted into an empty box
    // stands as written, whichever form the palette showed for the empty line.
    const EmulatorForm lineForm = emulatorForm(text);
    if (lineForm == m_lineForm)
        return;
    m_lineForm = lineForm;
    // The rewrite is an edit of its own in the box, so that one Ctrl+Z takes it back and
    // leaves the line as typed.
    const QString followed = inForm(text, lineForm);
    if (followed == text || m_guarding)
        return;
    // The program word stays as typed, so the caret stays where the typing was there.
    const int caret = txtCmdline->cursorPosition();
    replaceCmdline(followed);
    const QList<LineWord> words = lineWords(followed);
    if (words.size() > 1 && caret <= words.at(1).start)
        txtCmdline->setCursorPosition(caret);
}

void EditorWindow::replaceCmdline(const QString& text)
{
    if (!fitsCmdline(txtCmdline->text(), text)) {
        refuseLongCmdline(text.size());
        return;
    }
    // The caret goes behind what changed: where an option was taken out, behind one replaced
    // in place, at the end after one added.
    const QString before = txtCmdline->text();
    qsizetype same = 0;
    while (same < before.size() && same < text.size()
        && before.at(before.size() - 1 - same) == text.at(text.size() - 1 - same))
        ++same;
    qsizetype caret = text.size() - same;
    if (caret < text.size() && text.at(caret).isSpace())
        ++caret; // behind the blank that parts it from the next
    txtCmdline->selectAll();
    txtCmdline->insert(text);
    txtCmdline->setCursorPosition(int(caret));
}

bool EditorWindow::setCmdline(const QString& text)
{
    if (!fitsCmdline(txtCmdline->text(), text)) {
        refuseLongCmdline(text.size());
        return false;
    }
    if (text == txtCmdline->text())
        return true;
    // As an edit of the box's own, so that Ctrl+Z takes it back and the typing before it stays
    // in the box's undo.
    txtCmdline->selectAll();
    txtCmdline->insert(text);
    return true;
}

void EditorWindow::refuseLongCmdline(qsizetype length)
{
    if (m_refusalShowing)
        return; // one box for a burst of refused keys
    m_refusalShowing = true;
    const QLocale grouped(QLocale::English, QLocale::UnitedStates); // "32,767"
    m_services.dialogs.error(this, tr(kTooLongTitle),
        tr("The command line can hold at most %1 characters, the most a program "
           "can be started with. This would make it %2 characters long, so it was "
           "not added; the command line is unchanged.")
            .arg(grouped.toString(kCmdlineMaxLength), grouped.toString(length)));
    m_refusalShowing = false;
}

void EditorWindow::guardCmdline(const QString& text)
{
    if (m_guarding)
        return;
    if (fitsCmdline(m_acceptedCmdline, text)) {
        m_acceptedCmdline = text;
        return;
    }
    m_guarding = true;
    txtCmdline->setText(m_acceptedCmdline);
    txtCmdline->setCursorPosition(m_acceptedCaret);
    m_guarding = false;
    // After the event that made the edit: a modal box inside a drop would hold up the program
    // the drop came from.
    QTimer::singleShot(0, this, [this, length = text.size()] { refuseLongCmdline(length); });
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    const auto list = std::find(lstCmd.begin(), lstCmd.end(), watched);
    if (list == lstCmd.end() || key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier)
        return QDialog::eventFilter(watched, event);
    // The entry with the focus mark: the current one, which after Tab is not yet selected.
    const int row = (*list)->currentRow() >= 0 ? (*list)->currentRow() : (*list)->listIndex();
    if (row >= 0) {
        if ((*list)->listIndex() != row)
            (*list)->setListIndex(row);
        lstCmd_DblClick(int(list - lstCmd.begin()));
    }
    return true;
}

void EditorWindow::keyPressEvent(QKeyEvent* event)
{
    // There is no cancel button, so Escape does nothing rather than closing the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvolin
