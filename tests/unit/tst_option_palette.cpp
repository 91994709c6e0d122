/*
 * Checks the lists of options offered beside the command line and what a double-click on one of
 * their items does. An item is a label, one or two tabs and an at sign with the option behind it.
 * optionFragment() takes the option out, toggleOption() decides whether the line gains or loses
 * it, and applyEdit() gives the new text. The length limit is a separate question, put to
 * fitsCmdline() with the line before and after. The lists are addressed by index and row, so their
 * order is part of what is tested.
 */
#include "cmdline/option_palette.h"

#include <QRect>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using tarvolin::CmdlineEdit;
using tarvolin::kCmdlineMaxLength;
using tarvolin::kOptionListCount;
using tarvolin::optionLists;
using tarvolin::TwipsRect;

class TestOptionPalette : public QObject {
    Q_OBJECT

private slots:
    void listsFitTheirItemsAndStayApart();
    void tabsAreKeptPerItem_data();
    void tabsAreKeptPerItem();
    void everyItemIsLabelTabsAtOption();
    void itemsAreStoredExactly_data();
    void itemsAreStoredExactly();
    void fragmentIsTextAfterFirstAtPlusSpace_data();
    void fragmentIsTextAfterFirstAtPlusSpace();
    void doubleClickTogglesOption_data();
    void doubleClickTogglesOption();
    void appendIsNeverCutAndTheLimitRefuses_data();
    void appendIsNeverCutAndTheLimitRefuses();
};

void TestOptionPalette::listsFitTheirItemsAndStayApart()
{
    const auto& lists = optionLists();
    for (int i = 0; i < kOptionListCount; ++i) {
        // For lstCmd0 with its 11 items this asks for a height of at least 195 * 11 + 60 = 2205
        // twips.
        const TwipsRect& g = lists[i].geometry;
        // Every item shows without scrolling: 195 twips a row plus the frame.
        QVERIFY2(g.height >= 195 * lists[i].items.size() + 60, qPrintable(u"lstCmd%1"_s.arg(i)));
        const QRect mine(g.left, g.top, g.width, g.height);
        // Starting at i + 1 looks at each pair once and never compares a list with itself.
        for (int j = i + 1; j < kOptionListCount; ++j) {
            const TwipsRect& o = lists[j].geometry;
            // Lists that only touch pass: QRect counts its last column and row as inside, so a
            // neighbour that starts at left + width shares none.
            QVERIFY2(!mine.intersects(QRect(o.left, o.top, o.width, o.height)),
                qPrintable(u"lstCmd%1 and lstCmd%2 overlap"_s.arg(i).arg(j)));
        }
    }
}

void TestOptionPalette::tabsAreKeptPerItem_data()
{
    QTest::addColumn<int>("index");
    // One digit for each item, giving its number of tabs, so the length of the string also fixes
    // the number of items.
    QTest::addColumn<QString>("tabsPerRow");

    QTest::newRow("lstCmd0 memory") << 0 << u"11111111111"_s;
    QTest::newRow("lstCmd1 ports") << 1 << u"111111"_s;
    QTest::newRow("lstCmd2 sound") << 2 << u"222211122"_s;
    QTest::newRow("lstCmd3 settings") << 3 << u"111211"_s;
    QTest::newRow("lstCmd4 frame rate") << 4 << u"22222211"_s;
    // The 0 at the end is the comment item, which has neither tab nor option.
    QTest::newRow("lstCmd5 cpu speed") << 5 << u"11111111110"_s;
    QTest::newRow("lstCmd6 input") << 6 << u"111111"_s;
    QTest::newRow("lstCmd7 screen modes") << 7 << u"11111111111"_s;
}

void TestOptionPalette::tabsAreKeptPerItem()
{
    QFETCH(int, index);
    QFETCH(QString, tabsPerRow);

    QString tabs;
    // Joining the counts without a separator is clear only while each is a single digit.
    for (const QString& item : optionLists().at(index).items)
        tabs += QString::number(item.count(u'\t'));
    QCOMPARE(tabs, tabsPerRow);
}

void TestOptionPalette::everyItemIsLabelTabsAtOption()
{
    // Neither the label nor the option may hold a tab or another at sign, so cutting at the first
    // at sign cannot go wrong for a stored item. Being static, the expression is compiled only
    // once.
    static const QRegularExpression shape(u"^[^\\t@]+\\t{1,2}@[^\\t@]+$"_s);
    // Items without an at sign are collected instead of failing at once, so that the check below
    // can insist on exactly one.
    QStringList comments;
    qsizetype total = 0;
    for (const auto& list : optionLists()) {
        total += list.items.size();
        for (const QString& item : list.items) {
            if (!item.contains(u'@'))
                comments << item;
            else
                QVERIFY2(shape.match(item).hasMatch(), qPrintable(item));
        }
    }
    // The sum over the eight lists: 11 + 6 + 9 + 6 + 8 + 11 + 6 + 11. An item added or taken away
    // changes this, the tabs table and the rows of exact texts.
    QCOMPARE(total, 68);
    QCOMPARE(comments, QStringList { u"(default=4)"_s });
    QCOMPARE(optionLists().at(5).items.last(), u"(default=4)"_s);
}

void TestOptionPalette::itemsAreStoredExactly_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("item");

    // These first twelve rows pick items with something special, such as an end of a list, a
    // second tab or an odd character. The rows after them fill in the rest, so that all 68 are
    // covered.
    QTest::newRow("first memory item") << 0 << 0 << u"512k ChipRAM\t@-c 1"_s;
    QTest::newRow("last memory item") << 0 << 10 << u"1 MB SlowRAM\t@-s 4"_s;
    QTest::newRow("two tabs") << 2 << 0 << u"No Sound\t\t@-s 0"_s;
    QTest::newRow("stereo has one tab") << 2 << 4 << u"Sound acc. 1 stereo\t@-s 1:s"_s;
    // The ampersand stands once in the stored text, neither doubled nor dropped.
    QTest::newRow("ampersand kept") << 3 << 0 << u"No HD&Fastmem\t@-a"_s;
    QTest::newRow("32bit blits two tabs") << 3 << 3 << u"32bit Blits\t\t@-n 3"_s;
    // The value has a minus sign of its own, which is part of the option's text and not another
    // option.
    QTest::newRow("negative value") << 3 << 5 << u"No Pentium-CPU\t@-Q -1"_s;
    QTest::newRow("framerate two tabs") << 4 << 0 << u"Framerate 1\t\t@-f 1"_s;
    QTest::newRow("window one tab") << 4 << 6 << u"Use window, no Screen\t@-W"_s;
    QTest::newRow("last cpu speed") << 5 << 9 << u"CPU speed 40\t@-w 40"_s;
    QTest::newRow("last input") << 6 << 5 << u"KeyA+KeyC\t@-J ac"_s;
    QTest::newRow("last screen mode") << 7 << 10 << u"800:600:d\t@-O 800:600:d"_s;
    // And every other item, as the lists hold them.
    QTest::newRow("lstCmd0 row 1") << 0 << 1 << u"1 MB ChipRAM\t@-c 2"_s;
    QTest::newRow("lstCmd0 row 2") << 0 << 2 << u"2 MB ChipRAM\t@-c 4"_s;
    QTest::newRow("lstCmd0 row 3") << 0 << 3 << u"1 MB FastRAM\t@-F 1"_s;
    QTest::newRow("lstCmd0 row 4") << 0 << 4 << u"2 MB FastRAM\t@-F 2"_s;
    QTest::newRow("lstCmd0 row 5") << 0 << 5 << u"4 MB FastRAM\t@-F 4"_s;
    QTest::newRow("lstCmd0 row 6") << 0 << 6 << u"8 MB FastRAM\t@-F 8"_s;
    QTest::newRow("lstCmd0 row 7") << 0 << 7 << u"16 MB FastRAM\t@-F 16"_s;
    // Carries the same option text, -s 1, as row 1 of lstCmd2; the toggle test shows what follows
    // from that.
    QTest::newRow("lstCmd0 row 8") << 0 << 8 << u"256k SlowRAM\t@-s 1"_s;
    QTest::newRow("lstCmd0 row 9") << 0 << 9 << u"512k SlowRAM\t@-s 2"_s;
    QTest::newRow("lstCmd1 row 0") << 1 << 0 << u"Serial COM1\t@-I COM1"_s;
    QTest::newRow("lstCmd1 row 1") << 1 << 1 << u"Serial COM2\t@-I COM2"_s;
    QTest::newRow("lstCmd1 row 2") << 1 << 2 << u"Serial COM3\t@-I COM3"_s;
    QTest::newRow("lstCmd1 row 3") << 1 << 3 << u"Serial COM4\t@-I COM4"_s;
    QTest::newRow("lstCmd1 row 4") << 1 << 4 << u"Parallel LPT1\t@-p LPT1"_s;
    QTest::newRow("lstCmd1 row 5") << 1 << 5 << u"Parallel LPT2\t@-p LPT2"_s;
    QTest::newRow("lstCmd2 row 1") << 2 << 1 << u"Sound acc. 1\t\t@-s 1"_s;
    QTest::newRow("lstCmd2 row 2") << 2 << 2 << u"Sound acc. 2\t\t@-s 2"_s;
    QTest::newRow("lstCmd2 row 3") << 2 << 3 << u"Sound acc. 3\t\t@-s 3"_s;
    QTest::newRow("lstCmd2 row 5") << 2 << 5 << u"Sound acc. 2 stereo\t@-s 2:s"_s;
    QTest::newRow("lstCmd2 row 6") << 2 << 6 << u"Sound acc. 3 stereo\t@-s 3:s"_s;
    QTest::newRow("lstCmd2 row 7") << 2 << 7 << u"Use 16bit Sound\t\t@-b 16"_s;
    QTest::newRow("lstCmd2 row 8") << 2 << 8 << u"Use 44khz Sound\t\t@-R 44100"_s;
    QTest::newRow("lstCmd3 row 1") << 3 << 1 << u"Emulate C1081\t@-X"_s;
    QTest::newRow("lstCmd3 row 2") << 3 << 2 << u"Immediate Blits\t@-n i"_s;
    QTest::newRow("lstCmd3 row 4") << 3 << 4 << u"Imm. 32bit Blits\t@-n 3i"_s;
    QTest::newRow("lstCmd4 row 1") << 4 << 1 << u"Framerate 2\t\t@-f 2"_s;
    QTest::newRow("lstCmd4 row 2") << 4 << 2 << u"Framerate 3\t\t@-f 3"_s;
    QTest::newRow("lstCmd4 row 3") << 4 << 3 << u"Framerate 4\t\t@-f 4"_s;
    QTest::newRow("lstCmd4 row 4") << 4 << 4 << u"Framerate 5\t\t@-f 5"_s;
    QTest::newRow("lstCmd4 row 5") << 4 << 5 << u"Framerate 6\t\t@-f 6"_s;
    QTest::newRow("lstCmd4 row 7") << 4 << 7 << u"Use GFX-Replacement\t@-g"_s;
    QTest::newRow("lstCmd5 row 0") << 5 << 0 << u"CPU speed 2\t@-w 2"_s;
    QTest::newRow("lstCmd5 row 1") << 5 << 1 << u"CPU speed 4\t@-w 4"_s;
    QTest::newRow("lstCmd5 row 2") << 5 << 2 << u"CPU speed 6\t@-w 6"_s;
    QTest::newRow("lstCmd5 row 3") << 5 << 3 << u"CPU speed 8\t@-w 8"_s;
    QTest::newRow("lstCmd5 row 4") << 5 << 4 << u"CPU speed 12\t@-w 12"_s;
    QTest::newRow("lstCmd5 row 5") << 5 << 5 << u"CPU speed 16\t@-w 16"_s;
    QTest::newRow("lstCmd5 row 6") << 5 << 6 << u"CPU speed 20\t@-w 20"_s;
    QTest::newRow("lstCmd5 row 7") << 5 << 7 << u"CPU speed 25\t@-w 25"_s;
    QTest::newRow("lstCmd5 row 8") << 5 << 8 << u"CPU speed 30\t@-w 30"_s;
    QTest::newRow("lstCmd5 row 10") << 5 << 10 << u"(default=4)"_s;
    QTest::newRow("lstCmd6 row 0") << 6 << 0 << u"Mouse+Joy0\t@-J M0"_s;
    QTest::newRow("lstCmd6 row 1") << 6 << 1 << u"Mouse+KeyA\t@-J Ma"_s;
    QTest::newRow("lstCmd6 row 2") << 6 << 2 << u"Mouse+KeyB\t@-J Mb"_s;
    QTest::newRow("lstCmd6 row 3") << 6 << 3 << u"Joy0+Joy1\t@-J 01"_s;
    QTest::newRow("lstCmd6 row 4") << 6 << 4 << u"Joy0+KeyB\t@-J 0b"_s;
    QTest::newRow("lstCmd7 row 0") << 7 << 0 << u"320:240:xyl\t@-O 320:240:xyl"_s;
    QTest::newRow("lstCmd7 row 1") << 7 << 1 << u"320:256:xyl\t@-O 320:256:xyl"_s;
    QTest::newRow("lstCmd7 row 2") << 7 << 2 << u"640:240:xy\t@-O 640:240:xy"_s;
    QTest::newRow("lstCmd7 row 3") << 7 << 3 << u"640:256:xy\t@-O 640:256:xy"_s;
    QTest::newRow("lstCmd7 row 4") << 7 << 4 << u"640:400:xyd\t@-O 640:400:xyd"_s;
    QTest::newRow("lstCmd7 row 5") << 7 << 5 << u"640:440:xyd\t@-O 640:440:xyd"_s;
    QTest::newRow("lstCmd7 row 6") << 7 << 6 << u"640:480:xyd\t@-O 640:480:xyd"_s;
    QTest::newRow("lstCmd7 row 7") << 7 << 7 << u"640:512:xyd\t@-O 640:512:xyd"_s;
    QTest::newRow("lstCmd7 row 8") << 7 << 8 << u"712:536:xyd\t@-O 712:536:xyd"_s;
    QTest::newRow("lstCmd7 row 9") << 7 << 9 << u"768:576:xyd\t@-O 768:576:xyd"_s;
}

void TestOptionPalette::itemsAreStoredExactly()
{
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(QString, item);

    // Compares by position, so two items that changed places fail even though both texts are still
    // there.
    QCOMPARE(optionLists().at(index).items.at(row), item);
}

void TestOptionPalette::fragmentIsTextAfterFirstAtPlusSpace_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("hasFragment");
    QTest::addColumn<QString>("fragment");

    // The blank added at the end does two jobs: it parts the option from the next one, and it
    // marks where the option ends when the line is searched for it.
    QTest::newRow("tabs dropped") << u"Framerate 1\t\t@-f 1"_s << true << u"-f 1 "_s;
    QTest::newRow("only first at counts") << u"x\t@-a @b"_s << true << u"-a @b "_s;
    // Without an at sign there is no fragment at all, which is not the same as an empty one.
    QTest::newRow("comment item") << u"(default=4)"_s << false << QString();
}

void TestOptionPalette::fragmentIsTextAfterFirstAtPlusSpace()
{
    QFETCH(QString, item);
    QFETCH(bool, hasFragment);
    QFETCH(QString, fragment);

    const auto result = tarvolin::optionFragment(item);
    QCOMPARE(result.has_value(), hasFragment);
    // Reading the result is allowed here because the comparison above has already left the test if
    // it holds no value.
    if (hasFragment)
        QCOMPARE(*result, fragment);
}

void TestOptionPalette::doubleClickTogglesOption_data()
{
    QTest::addColumn<QString>("cmdline");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("removedAt"); // -1: appended

    QTest::newRow("FastRAM appended") << u"uae.exe "_s << 0 << 3 << u"uae.exe -F 1 "_s << -1;
    // The search respects case: -F 1 is memory and -f 1 the frame rate, and both may stand in one
    // line.
    QTest::newRow("framerate differs in case")
        << u"uae.exe -F 1 "_s << 4 << 0 << u"uae.exe -F 1 -f 1 "_s << -1;
    // "uae.exe " takes up 0 to 7, so the fragment starts at 8. Its trailing blank goes with it,
    // and no double blank is left.
    QTest::newRow("FastRAM removed again")
        << u"uae.exe -F 1 -f 1 "_s << 0 << 3 << u"uae.exe -f 1 "_s << 8;
    // The fragment is "-w 2 " with its blank; in "-w 20 " a 0 stands in that place, so it is not
    // found and gets appended.
    QTest::newRow("-w 2 not found in -w 20")
        << u"uae.exe -w 20 "_s << 5 << 0 << u"uae.exe -w 20 -w 2 "_s << -1;
    QTest::newRow("-s 1 not found in -s 1:s")
        << u"uae.exe -s 1:s "_s << 2 << 1 << u"uae.exe -s 1:s -s 1 "_s << -1;
    QTest::newRow("SlowRAM appends -s 1") << u"uae.exe "_s << 0 << 8 << u"uae.exe -s 1 "_s << -1;
    // The toggle knows only the text, not which list put it there. Two items with the same option
    // therefore remove each other's.
    QTest::newRow("sound acc removes SlowRAM's -s 1")
        << u"uae.exe -s 1 "_s << 2 << 1 << u"uae.exe "_s << 8;
    // The line does not end in a blank, so one is put in front of the fragment; otherwise the
    // result would read "uae.exe-c 1 ".
    QTest::newRow("parted from the last word")
        << u"uae.exe"_s << 0 << 0 << u"uae.exe -c 1 "_s << -1;
    // Without the blank at its end the typed -f 1 does not match, and the option comes to stand
    // twice.
    QTest::newRow("typed without trailing space not found")
        << u"uae.exe -f 1"_s << 4 << 0 << u"uae.exe -f 1 -f 1 "_s << -1;
    // A single edit removes a single place; the second -f 1 would need another double-click.
    QTest::newRow("only first of two removed")
        << u"uae.exe -f 1 -w 4 -f 1 "_s << 4 << 0 << u"uae.exe -w 4 -f 1 "_s << 8;
    QTest::newRow("removed from the middle")
        << u"uae.exe -f 1 -w 4 "_s << 4 << 0 << u"uae.exe -w 4 "_s << 8;
    QTest::newRow("found at the very start") << u"-a uae.exe "_s << 3 << 0 << u"uae.exe "_s << 0;
    // The search is for plain text and does not ask for a blank in front, so it also matches
    // within a word. "-0 C:\\x" with its one real backslash is seven characters long, hence
    // position 7.
    QTest::newRow("found inside a path")
        << u"-0 C:\\x-a b.adf "_s << 3 << 0 << u"-0 C:\\xb.adf "_s << 7;
    // An empty line gets no parting blank in front, so the result starts with the option itself.
    QTest::newRow("empty command line") << QString() << 7 << 0 << u"-O 320:240:xyl "_s << -1;
}

void TestOptionPalette::doubleClickTogglesOption()
{
    QFETCH(QString, cmdline);
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(QString, expected);
    QFETCH(int, removedAt);

    // Only rows with an option can be used in the table; the comment item would fail here.
    const auto fragment = tarvolin::optionFragment(optionLists().at(index).items.at(row));
    QVERIFY(fragment);
    // toggleOption() only describes the change and leaves the line as it is, so the same line can
    // be passed to applyEdit() below.
    const CmdlineEdit edit = tarvolin::toggleOption(cmdline, *fragment);
    if (removedAt < 0) {
        QCOMPARE(edit.kind, CmdlineEdit::Kind::Append);
    } else {
        // The window removes through the selection, so position and length must be right on
        // their own, not only the resulting text.
        QCOMPARE(edit.kind, CmdlineEdit::Kind::Remove);
        QCOMPARE(edit.position, removedAt);
        QCOMPARE(edit.length, fragment->size());
    }
    QCOMPARE(tarvolin::applyEdit(cmdline, edit), expected);
}

void TestOptionPalette::appendIsNeverCutAndTheLimitRefuses_data()
{
    QTest::addColumn<QString>("cmdline");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<bool>("fits");

    // The blank at the end makes this kCmdlineMaxLength - 6 characters, and keeps a parting blank
    // from being added. The six of "-F 16 " then reach the limit exactly.
    const QString nearlyFull = QString(kCmdlineMaxLength - 7, u'x') + u' ';
    QTest::newRow("fits exactly") << nearlyFull << u"-F 16 "_s << true;
    // One character more at the front gives kCmdlineMaxLength + 1, the smallest length that is
    // refused.
    QTest::newRow("one past the limit") << u"a"_s + nearlyFull << u"-F 16 "_s << false;
    QTest::newRow("full line") << QString(kCmdlineMaxLength - 1, u'x') + u' ' << u"-a "_s << false;
    // A line already past the limit is not cut back, but an option that would make it longer is
    // refused.
    QTest::newRow("longer stored line may not grow")
        << QString(kCmdlineMaxLength + 300, u'x') + u' ' << u"-a "_s << false;
    QTest::newRow("short line") << u"uae "_s << u"-a "_s << true;
}

void TestOptionPalette::appendIsNeverCutAndTheLimitRefuses()
{
    QFETCH(QString, cmdline);
    QFETCH(QString, fragment);
    QFETCH(bool, fits);

    const CmdlineEdit edit = tarvolin::toggleOption(cmdline, fragment);
    // The limit plays no part in the toggle: it offers to append even where the line is full. A
    // caller has to ask fitsCmdline() before it takes over the result.
    QCOMPARE(edit.kind, CmdlineEdit::Kind::Append);
    const QString after = tarvolin::applyEdit(cmdline, edit);
    QCOMPARE(after, cmdline + fragment);
    // The line before the change is passed too, because the new length alone could not tell a long
    // line that grows from one that shrinks.
    QCOMPARE(tarvolin::fitsCmdline(cmdline, after), fits);
    // Shrinking always fits, also a stored line far past the limit.
    QVERIFY(tarvolin::fitsCmdline(after, cmdline));
}

QTEST_APPLESS_MAIN(TestOptionPalette)
#include "tst_option_palette.moc"
