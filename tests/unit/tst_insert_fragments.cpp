/*
 * These table-driven tests pin down how a picked file or folder becomes text in an emulator
 * command line, and where the caret lands afterwards. Data flows from the folder prefix, through
 * quoting, to the fragment that insertFile or insertPath puts into the line. The first three tests
 * compare with expected text, and the last splits the finished line again and looks for the
 * original path as one argument. The separator is a table column, so both path styles run on
 * either platform, while the quoting follows the platform the test is built for.
 */
#include "cmdline/command_split.h"
#include "cmdline/emulator_forms.h"
#include "cmdline/insert_fragments.h"
#include "cmdline/option_palette.h"

#include <QTest>

using namespace Qt::StringLiterals;
using tarvolin::kCmdlineMaxLength;

namespace {
const QChar kBackslash = u'\\';
const QChar kSlash = u'/';

// A path with Windows separators as the line holds it: as it stands on Windows; quoted on Unix,
// where a backslash escapes (pathsComeBackAsOneArgument holds the quoting itself).
QString winPath(const QString& path)
{
    return tarvolin::quoteArgument(path);
}
} // namespace

class TestInsertFragments : public QObject {
    Q_OBJECT

private slots:
    void folderPrefixDropsOnlyTheProgramFolder_data();
    void folderPrefixDropsOnlyTheProgramFolder();
    void addFileAppendsFragmentAndCaretGoesToEnd_data();
    void addFileAppendsFragmentAndCaretGoesToEnd();
    void addPathCaretWaitsForVolumeName_data();
    void addPathCaretWaitsForVolumeName();
    void pathsComeBackAsOneArgument_data();
    void pathsComeBackAsOneArgument();
};

void TestInsertFragments::folderPrefixDropsOnlyTheProgramFolder_data()
{
    // Column names and types must match the QFETCH calls in the test slot. A mismatch compiles and
    // shows up only when the test runs.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("prefix");

    // The folder equals the program folder, so the prefix is empty and a bare file name remains.
    QTest::newRow("win program folder") << u"C:\\UAE"_s << u"C:\\UAE"_s << kBackslash << QString();
    QTest::newRow("win other folder")
        << u"C:\\ADF"_s << u"C:\\UAE"_s << kBackslash << u"C:\\ADF\\"_s;
    QTest::newRow("win drive root") << u"D:\\"_s << u"C:\\UAE"_s << kBackslash << u"D:\\"_s;
    QTest::newRow("win other letter case")
        << u"c:\\uae"_s << u"C:\\UAE"_s << kBackslash << u"c:\\uae\\"_s;
    QTest::newRow("unix program folder") << u"/opt/uae"_s << u"/opt/uae"_s << kSlash << QString();
    QTest::newRow("unix other folder")
        << u"/home/ann/adf"_s << u"/opt/uae"_s << kSlash << u"/home/ann/adf/"_s;
    QTest::newRow("unix root") << u"/"_s << u"/opt/uae"_s << kSlash << u"/"_s;
    QTest::newRow("unix other letter case")
        << u"/opt/UAE"_s << u"/opt/uae"_s << kSlash << u"/opt/UAE/"_s;
}

void TestInsertFragments::folderPrefixDropsOnlyTheProgramFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, programFolder);
    QFETCH(QChar, separator);
    QFETCH(QString, prefix);

    QCOMPARE(tarvolin::folderPrefix(folder, programFolder, separator), prefix);
}

void TestInsertFragments::addFileAppendsFragmentAndCaretGoesToEnd_data()
{
    QTest::addColumn<QString>("cmdline");
    // Buttons 0 to 3 give the options -0 to -3, 4 gives -r, and 5 puts in the program itself,
    // without an option.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    const QString uae = u"uae.exe "_s;
    const QString winProgram = u"C:\\UAE"_s;
    const QString unixProgram = u"/opt/uae"_s;

    QTest::newRow("DF0 next to program") << uae << 0 << winProgram << u"disk.adf"_s << winProgram
                                         << kBackslash << u"uae.exe -0 disk.adf "_s;
    QTest::newRow("DF2 other folder")
        << uae << 2 << u"C:\\ADF"_s << u"disk.adf"_s << winProgram << kBackslash
        << u"uae.exe -2 "_s + winPath(u"C:\\ADF\\disk.adf"_s) + u' ';
    QTest::newRow("DF3 other folder")
        << uae << 3 << u"C:\\ADF"_s << u"disk.adf"_s << winProgram << kBackslash
        << u"uae.exe -3 "_s + winPath(u"C:\\ADF\\disk.adf"_s) + u' ';
    QTest::newRow("ROM at drive root")
        << uae << 4 << u"D:\\"_s << u"kick.rom"_s << winProgram << kBackslash
        << u"uae.exe -r "_s + winPath(u"D:\\kick.rom"_s) + u' ';
    // An empty line gets no leading blank, only the one behind the program.
    QTest::newRow("exe into empty line") << QString() << 5 << winProgram << u"uae.exe"_s
                                         << winProgram << kBackslash << u"uae.exe "_s;
    // The first word is a program here, so it is replaced and the options behind it stay, with no
    // second blank between them.
    QTest::newRow("exe in place of the program")
        << u"uae.exe -0 a.adf"_s << 5 << winProgram << u"winuae.exe"_s << winProgram << kBackslash
        << u"winuae.exe -0 a.adf"_s;
    // The first word starts with a dash and so is an option, not a program: nothing is replaced
    // and the new program goes in front.
    QTest::newRow("exe in front of options")
        << u"-0 a.adf "_s << 5 << u"C:\\Emu"_s << u"winuae.exe"_s << winProgram << kBackslash
        << winPath(u"C:\\Emu\\winuae.exe"_s) + u" -0 a.adf "_s;
    QTest::newRow("folder in other letter case")
        << uae << 0 << u"c:\\uae"_s << u"disk.adf"_s << winProgram << kBackslash
        << u"uae.exe -0 "_s + winPath(u"c:\\uae\\disk.adf"_s) + u' ';
    // An empty file name must leave the line as it was, without a lone -1, and the caret then goes
    // to the end, here 8.
    QTest::newRow("no file selected: nothing")
        << uae << 1 << winProgram << QString() << winProgram << kBackslash << uae;
    QTest::newRow("no file selected in other folder: nothing")
        << uae << 4 << u"C:\\ADF"_s << QString() << winProgram << kBackslash << uae;
    QTest::newRow("no program selected: nothing")
        << uae << 5 << u"C:\\ADF"_s << QString() << winProgram << kBackslash << uae;
    // The line does not end in a blank, so one is added before -r. Lines that already end in one,
    // as in the rows above, get no second.
    QTest::newRow("parted from the last word")
        << u"uae.exe"_s << 4 << winProgram << u"kick.rom"_s << winProgram << kBackslash
        << u"uae.exe -r kick.rom "_s;
    // With the slash separator the folder stays even when it is the program folder. This differs
    // from folderPrefix, which returns an empty prefix for the same pair of folders.
    QTest::newRow("unix DF0 next to Tarvolin keeps its folder")
        << u"uae "_s << 0 << unixProgram << u"disk.adf"_s << unixProgram << kSlash
        << u"uae -0 /opt/uae/disk.adf "_s;
    QTest::newRow("unix ROM other folder")
        << u"uae "_s << 4 << u"/home/ann/roms"_s << u"kick.rom"_s << unixProgram << kSlash
        << u"uae -r /home/ann/roms/kick.rom "_s;
    QTest::newRow("unix root") << u"uae "_s << 1 << u"/"_s << u"d.adf"_s << unixProgram << kSlash
                               << u"uae -1 /d.adf "_s;
    QTest::newRow("quoted when folder has space")
        << uae << 0 << u"C:\\My Disks"_s << u"disk.adf"_s << winProgram << kBackslash
        << u"uae.exe -0 "_s + winPath(u"C:\\My Disks\\disk.adf"_s) + u' ';
    // The expected text is spelled out instead of built with winPath, so this row also checks the
    // quotes. A blank in the name is enough to need them, even without a folder.
    QTest::newRow("quoted bare name with space")
        << uae << 5 << winProgram << u"my uae.exe"_s << winProgram << kBackslash
        << u"\"my uae.exe\" "_s;
#ifdef Q_OS_WIN
    // Inside a quoted argument, three double quotes in a row stand for one literal quote.
    QTest::newRow("inner quote tripled")
        << u"uae "_s << 0 << u"/home/ann"_s << u"a\"b.adf"_s << unixProgram << kSlash
        << u"uae -0 \"/home/ann/a\"\"\"b.adf\" "_s;
#else
    // Inside double quotes a shell still gives meaning to the double quote, dollar, backslash and
    // backtick, so each gets a backslash in front. The blank needs only the surrounding quotes.
    QTest::newRow("inner quote escaped as a shell reads it")
        << u"uae "_s << 0 << u"/home/ann"_s << u"a\"b $HOME\\`x`.adf"_s << unixProgram << kSlash
        << u"uae -0 \"/home/ann/a\\\"b \\$HOME\\\\\\`x\\`.adf\" "_s;
    // Bare, a single quote would open a quoted part in a shell. Within double quotes it is an
    // ordinary character and needs no backslash.
    QTest::newRow("single quote alone")
        << u"uae "_s << 0 << u"/home/ann"_s << u"it's.adf"_s << unixProgram << kSlash
        << u"uae -0 \"/home/ann/it's.adf\" "_s;
#endif
    QTest::newRow("past the limit, whole")
        << QString(kCmdlineMaxLength - 6, u'x') << 0 << winProgram << u"disk.adf"_s << winProgram
        << kBackslash << QString(kCmdlineMaxLength - 6, u'x') + u" -0 disk.adf "_s;
}

void TestInsertFragments::addFileAppendsFragmentAndCaretGoesToEnd()
{
    QFETCH(QString, cmdline);
    QFETCH(int, button);
    QFETCH(QString, folder);
    QFETCH(QString, fileName);
    QFETCH(QString, programFolder);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    const auto result
        = tarvolin::insertFile(cmdline, button, folder, fileName, programFolder, separator);
    QCOMPARE(result.text, expected);
    // After a program the caret stands behind it and its blank, at the start of the line.
    const qsizetype caret = button == 5 && !fileName.isEmpty()
        ? tarvolin::programFragment(tarvolin::splitCommandLine(expected).front()).size()
        : expected.size();
    // For "winuae.exe -0 a.adf" the caret is 11, ten characters and a blank, so it stands before
    // -0. For the quoted "my uae.exe" the two quotes count too, which gives 13.
    QCOMPARE(result.caret, caret);
}

void TestInsertFragments::addPathCaretWaitsForVolumeName_data()
{
    QTest::addColumn<QString>("cmdline");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("afterTypingWork");

    const QString uae = u"uae.exe "_s;
    QTest::newRow("win folder") << uae << u"C:\\AMIGA\\HD"_s
                                << u"uae.exe -m "_s + winPath(u":C:\\AMIGA\\HD"_s) + u' '
                                << u"uae.exe -m "_s + winPath(u"WORK:C:\\AMIGA\\HD"_s) + u' ';
    // Unlike a file's prefix, the folder to mount is not shortened when it is the program folder.
    QTest::newRow("program folder kept in full")
        << uae << u"C:\\UAE"_s << u"uae.exe -m "_s + winPath(u":C:\\UAE"_s) + u' '
        << u"uae.exe -m "_s + winPath(u"WORK:C:\\UAE"_s) + u' ';
    QTest::newRow("win drive root")
        << uae << u"D:\\"_s << u"uae.exe -m "_s + winPath(u":D:\\"_s) + u' '
        << u"uae.exe -m "_s + winPath(u"WORK:D:\\"_s) + u' ';
    // The caret belongs directly before the colon: at 7 in "uae -m :/home/ann/hd ", so that typing
    // WORK gives WORK:/home/ann/hd.
    QTest::newRow("unix folder") << u"uae "_s << u"/home/ann/hd"_s << u"uae -m :/home/ann/hd "_s
                                 << u"uae -m WORK:/home/ann/hd "_s;
    QTest::newRow("quoted folder, name typed inside the quotes")
        << uae << u"C:\\My HD"_s << u"uae.exe -m "_s + winPath(u":C:\\My HD"_s) + u' '
        << u"uae.exe -m "_s + winPath(u"WORK:C:\\My HD"_s) + u' ';
    // Never cut: whether it may go in is the editor's to decide (fitsCmdline).
    QTest::newRow("past the limit, whole")
        << QString(kCmdlineMaxLength - 2, u'x') << u"C:\\HD"_s
        << QString(kCmdlineMaxLength - 2, u'x') + u" -m "_s + winPath(u":C:\\HD"_s) + u' '
        << QString(kCmdlineMaxLength - 2, u'x') + u" -m "_s + winPath(u"WORK:C:\\HD"_s) + u' ';
}

void TestInsertFragments::addPathCaretWaitsForVolumeName()
{
    QFETCH(QString, cmdline);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QFETCH(QString, afterTypingWork);

    const auto result = tarvolin::insertPath(cmdline, folder);
    QCOMPARE(result.text, expected);
    // QString::insert pads with blanks when the position lies beyond the end, so the range is
    // checked first to make a wrong caret fail plainly.
    QVERIFY(result.caret >= 0 && result.caret <= result.text.size());
    // Typing at the caret checks what the user gets, and holds whether or not the argument is
    // quoted.
    QCOMPARE(QString(result.text).insert(result.caret, u"WORK"_s), afterTypingWork);
}

void TestInsertFragments::pathsComeBackAsOneArgument_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QChar>("separator");

    QTest::newRow("plain win path") << u"C:\\ADF"_s << u"disk.adf"_s << kBackslash;
    QTest::newRow("win folder with space")
        << u"C:\\Program Files\\UAE"_s << u"kick.rom"_s << kBackslash;
    // The two blanks in a row must both survive, and the root must not gain a second backslash.
    QTest::newRow("win root, name with spaces") << u"D:\\"_s << u"Disk  1 of 2.adf"_s << kBackslash;
    QTest::newRow("win folder with space, one-letter name")
        << u"C:\\My Disks"_s << u"a"_s << kBackslash;
    QTest::newRow("unix name with space") << u"/home/ann/My Disks"_s << u"disk 1.adf"_s << kSlash;
    QTest::newRow("tab") << u"/tmp"_s << u"a\tb.adf"_s << kSlash;
    // Without quotes the last blank would be taken for the gap between arguments and lost from the
    // name.
    QTest::newRow("trailing space") << u"/tmp"_s << u"disk.adf "_s << kSlash;
    QTest::newRow("inner quote") << u"/tmp"_s << u"a\"b.adf"_s << kSlash;
    QTest::newRow("two quotes in a row") << u"/tmp"_s << u"a\"\"b"_s << kSlash;
    QTest::newRow("quote at the end") << u"/tmp/x"_s << u"disk\""_s << kSlash;
    QTest::newRow("quoted name with space") << u"/tmp"_s << u"\"my disk\""_s << kSlash;
    QTest::newRow("quote in folder") << u"/tmp/\"x"_s << u"d.adf"_s << kSlash;
    QTest::newRow("both quotes") << u"/tmp/\"a\" 'b'"_s << u"it's \"c\".adf"_s << kSlash;
    // The name ends in a backslash, which lands right before the closing quote. Where a backslash
    // escapes, it has to be doubled or it would swallow that quote.
    QTest::newRow("backslashes") << u"/tmp/a\\b"_s << u"c\\\\d\\"_s << kSlash;
    QTest::newRow("dollar and backtick") << u"/tmp/$HOME"_s << u"`ls` $(x) ${y}.adf"_s << kSlash;
    // A shell reads a hash at the start of a word as a comment. The folder is relative so that the
    // hash really comes first when the path is used as the program.
    QTest::newRow("hash at a word's start") << u"#disks"_s << u"#1.adf"_s << kSlash;
    QTest::newRow("non-ASCII") << u"/home/jörg/Spiele"_s << u"Über Straße 日本.adf"_s << kSlash;
    QTest::newRow("newline") << u"/tmp"_s << u"a\nb.adf"_s << kSlash;
    QTest::newRow("shell operators") << u"/tmp"_s << u"a;b|c&d>e<f*?.adf"_s << kSlash;
}

void TestInsertFragments::pathsComeBackAsOneArgument()
{
    QFETCH(QString, folder);
    QFETCH(QString, fileName);
    QFETCH(QChar, separator);

    // No row uses this folder, so no prefix is dropped and the whole path has to come back.
    const QString programFolder = u"/nowhere"_s;
    const QString path = tarvolin::filePrefix(folder, programFolder, separator) + fileName;

    // A word after the fragment shows that it also ends where it should.
    const QString withFile
        = tarvolin::insertFile(u"uae "_s, 0, folder, fileName, programFolder, separator).text
        + u"-a"_s;
    // The -a was appended without a blank of its own. It comes back as a separate word only if the
    // fragment closed its quotes and ended in a blank.
    QCOMPARE(
        tarvolin::splitCommandLine(withFile), (QStringList { u"uae"_s, u"-0"_s, path, u"-a"_s }));

    // With an empty line the path becomes the first word, so its quoting is also tried at the very
    // start.
    const QString withExe
        = tarvolin::insertFile(QString(), 5, folder, fileName, programFolder, separator).text
        + u"-a"_s;
    QCOMPARE(tarvolin::splitCommandLine(withExe), (QStringList { path, u"-a"_s }));

    const auto mounted = tarvolin::insertPath(u"uae "_s, folder);
    // The name is typed before splitting, as a user would do it, so inside the quotes if there are
    // any. Name, colon and folder must then form one argument.
    const QString typed = QString(mounted.text).insert(mounted.caret, u"WORK"_s) + u"-a"_s;
    QCOMPARE(tarvolin::splitCommandLine(typed),
        (QStringList { u"uae"_s, u"-m"_s, u"WORK:"_s + folder, u"-a"_s }));
}

QTEST_APPLESS_MAIN(TestInsertFragments)
#include "tst_insert_fragments.moc"
