#include "editor/editor_window.h"

#include "app/conversions.h"
#include "editor/file_drop.h"
#include "store/config_store.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <algorithm>

namespace tarvolin {

namespace {

const QString kCaption = QStringLiteral("Tarvolin - change Config ");

QFont hintFont()
{
    // Where "MS Sans Serif" is missing, the default sans-serif face at the same size.
    QFont font = QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"))
        ? QFont(QStringLiteral("MS Sans Serif"))
        : QFont();
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

} // namespace

EditorWindow::EditorWindow(const QString& tag, ConfigStore& store, NameList& lstConfigs,
    const Services& services, QWidget* parent)
    : QDialog(parent,
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_store(store)
    , m_lstConfigs(lstConfigs)
    , m_services(services)
{
    setObjectName(QStringLiteral("frmChange"));
    setWindowTitle(kCaption);
    setWindowIcon(programIcon());
    setModal(true);
    createControls();
    Load(tag);
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::createControls()
{
    const ScreenMetrics& s = m_services.screen;
    setFixedSize(s.size(8715, 5070));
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
    txtName->setGeometry(s.rect(1050, 60, 4695, 285));
    label[0] = makeLabel("label0", QStringLiteral("Name:"), s.rect(120, 120, 750, 255));
    cmdOK = makeButton(QStringLiteral("cmdOK"), QStringLiteral("&OK"), s.rect(6720, 60, 1815, 255));
    cmdOK->setDefault(true);
    txtCmdline = new QLineEdit(QStringLiteral("txtCmdline"), this);
    txtCmdline->setObjectName(QStringLiteral("txtCmdline"));
    txtCmdline->setGeometry(s.rect(1050, 360, 7575, 285));
    txtCmdline->setMaxLength(int(kCmdlineMaxLength));
    label[1] = makeLabel("label1", QStringLiteral("Command:"), s.rect(120, 420, 855, 255));

    const struct {
        const char* name;
        const char* caption;
        int left, top, width, height;
    } hints[3] = {
        { "Label1_0",
            "Edit the command-line manually and/or double click on the list-entries to add to "
            "the commandline ...",
            120, 780, 8490, 195 },
        { "Label1_1",
            "Note: The lists contain most parameters used by WinUAE 0.6.9.12 and may change in "
            "newer versions!",
            0, 4620, 8700, 195 },
        { "Label1_2",
            "Tip: A doubleclick in the parameter-lists (the left 4 columns) also removes the "
            "entry if it already exists!!",
            0, 4860, 8730, 195 },
    };
    for (int i = 0; i < 3; ++i) {
        Label1[i] = makeLabel(hints[i].name, QLatin1String(hints[i].caption),
            s.rect(hints[i].left, hints[i].top, hints[i].width, hints[i].height));
        Label1[i]->setFont(hintFont());
        Label1[i]->adjustSize(); // the labels size themselves to their captions
    }

    const struct {
        int left, top, width, height;
    } lists[kOptionListCount] = {
        { 120, 1080, 1335, 2205 },
        { 1500, 3300, 1335, 1230 },
        { 2880, 2700, 1815, 1815 },
        { 4740, 3300, 1335, 1230 },
        { 2880, 1080, 1815, 1620 },
        { 1500, 1080, 1335, 2205 },
        { 120, 3300, 1335, 1230 },
        { 4740, 1080, 1335, 2205 },
    };
    for (int i = 0; i < kOptionListCount; ++i) {
        lstCmd[i] = new ListBox(this);
        lstCmd[i]->setObjectName(QStringLiteral("lstCmd%1").arg(i));
        lstCmd[i]->setGeometry(
            s.rect(lists[i].left, lists[i].top, lists[i].width, lists[i].height));
    }

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(s.rect(6240, 1080, 2175, 315));
    Dir1 = new QListView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(s.rect(6240, 1380, 2175, 1155));
    File1 = new QListView(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(s.rect(6180, 2520, 1395, 2010));
    cmdAddPath = makeButton(
        QStringLiteral("cmdAddPath"), QStringLiteral("Add &Path"), s.rect(7620, 2580, 1035, 315));
    label[2] = makeLabel("label2", QStringLiteral("Add File as"), s.rect(7620, 3120, 870, 255));

    const struct {
        const char* caption;
        int left, top;
    } fileButtons[kAddFileButtonCount] = {
        { "DF&0:", 7620, 3420 },
        { "DF&1:", 8160, 3420 },
        { "DF&2:", 7620, 3780 },
        { "DF&3:", 8160, 3780 },
        { "&ROM", 7620, 4200 },
        { "&exe", 8160, 4200 },
    };
    for (int i = 0; i < kAddFileButtonCount; ++i) {
        cmdAddFile[i] = makeButton(QStringLiteral("cmdAddFile%1").arg(i),
            QLatin1String(fileButtons[i].caption),
            s.rect(fileButtons[i].left, fileButtons[i].top, 495, 315));
    }

    QWidget* order[] = { txtName, txtCmdline, File1, cmdAddFile[5], lstCmd[0], lstCmd[6], lstCmd[5],
        lstCmd[1], lstCmd[4], lstCmd[2], lstCmd[7], lstCmd[3], Drive1, Dir1, cmdAddPath,
        cmdAddFile[0], cmdAddFile[1], cmdAddFile[2], cmdAddFile[3], cmdAddFile[4], cmdOK };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdOK, &QPushButton::clicked, this, &EditorWindow::cmdOK_Click);
    acceptFileDrops(this, txtCmdline, { txtName, txtCmdline }, m_services.programFolder);
    // A stored line longer than the limit stays whole; the limit then only stops it growing.
    connect(txtCmdline, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int limit = int(std::max(kCmdlineMaxLength, text.size()));
        if (txtCmdline->maxLength() == limit)
            return;
        // setMaxLength puts the text in anew, which would throw the caret to the end.
        const int caret = txtCmdline->cursorPosition();
        txtCmdline->setMaxLength(limit);
        txtCmdline->setCursorPosition(caret);
    });
}

void EditorWindow::Load(const QString& tag)
{
    const std::optional<qint16> index = toInt16(tag);
    EditIndex = (index && *index >= 0 && *index < m_lstConfigs.count()) ? *index : 0;
    txtName->setText(m_lstConfigs.item(EditIndex));
    setWindowTitle(windowTitle() + txtName->text());
    const QString& cmdLine = m_store.CmdLines.at(EditIndex);
    txtCmdline->setMaxLength(int(std::max(kCmdlineMaxLength, cmdLine.size())));
    txtCmdline->setText(cmdLine);
    txtName->setFocus();
    txtName->setSelection(0, txtName->text().size());
}

void EditorWindow::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_lstConfigs.setItem(EditIndex, txtName->text());
    m_store.CmdLines[EditIndex] = txtCmdline->text();
}

void EditorWindow::done(int result)
{
    Unload();
    QDialog::done(result);
}

void EditorWindow::cmdOK_Click()
{
    accept();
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
