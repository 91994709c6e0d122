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
        const TwipsRect& g = lists[i].geometry;
        // Every item shows without scrolling: 195 twips a row plus the frame.
        QVERIFY2(g.height >= 195 * lists[i].items.size() + 60, qPrintable(u"lstCmd%1"_s.arg(i)));
        const QRect mine(g.left, g.top, g.width, g.height);
        for (int j = i + 1; j < kOptionListCount; ++j) {
            const TwipsRect& o = lists[j].geometry;
            QVERIFY2(!mine.intersects(QRect(o.left, o.top, o.width, o.height)),
                qPrintable(u"lstCmd%1 and lstCmd%2 overlap"_s.arg(i).arg(j)));
        }
    }
}

void TestOptionPalette::tabsAreKeptPerItem_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tabsPerRow");

    QTest::newRow("lstCmd0 memory") << 0 << u"11111111111"_s;
    QTest::newRow("lstCmd1 ports") << 1 << u"111111"_s;
    QTest::newRow("lstCmd2 sound") << 2 << u"222211122"_s;
    QTest::newRow("lstCmd3 settings") << 3 << u"111211"_s;
    QTest::newRow("lstCmd4 frame rate") << 4 << u"22222211"_s;
    QTest::newRow("lstCmd5 cpu speed") << 5 << u"11111111110"_s;
    QTest::newRow("lstCmd6 input") << 6 << u"111111"_s;
    QTest::newRow("lstCmd7 screen modes") << 7 << u"11111111111"_s;
}

void TestOptionPalette::tabsAreKeptPerItem()
{
    QFETCH(int, index);
    QFETCH(QString, tabsPerRow);

    QString tabs;
    for (const QString& item : optionLists().at(index).items)
        tabs += QString::number(item.count(u'\t'));
    QCOMPARE(tabs, tabsPerRow);
}

void TestOptionPalette::everyItemIsLabelTabsAtOption()
{
    static const QRegularExpression shape(u"^[^\\t@]+\\t{1,2}@[^\\t@]+$"_s);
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
    QCOMPARE(total, 68);
    QCOMPARE(comments, QStringList { u"(default=4)"_s });
    QCOMPARE(optionLists().at(5).items.last(), u"(default=4)"_s);
}

void TestOptionPalette::itemsAreStoredExactly_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("item");

    QTest::newRow("first memory item") << 0 << 0 << u"512k ChipRAM\t@-c 1"_s;
    QTest::newRow("last memory item") << 0 << 10 << u"1 MB SlowRAM\t@-s 4"_s;
    QTest::newRow("two tabs") << 2 << 0 << u"No Sound\t\t@-s 0"_s;
    QTest::newRow("stereo has one tab") << 2 << 4 << u"Sound acc. 1 stereo\t@-s 1:s"_s;
    QTest::newRow("ampersand kept") << 3 << 0 << u"No HD&Fastmem\t@-a"_s;
    QTest::newRow("32bit blits two tabs") << 3 << 3 << u"32bit Blits\t\t@-n 3"_s;
    QTest::newRow("negative value") << 3 << 5 << u"No Pentium-CPU\t@-Q -1"_s;
    QTest::newRow("framerate two tabs") << 4 << 0 << u"Framerate 1\t\t@-f 1"_s;
    QTest::newRow("window one tab") << 4 << 6 << u"Use window, no Screen\t@-W"_s;
    QTest::newRow("last cpu speed") << 5 << 9 << u"CPU speed 40\t@-w 40"_s;
    QTest::newRow("last input") << 6 << 5 << u"KeyA+KeyC\t@-J ac"_s;
    QTest::newRow("last screen mode") << 7 << 10 << u"800:600:d\t@-O 800:600:d"_s;
}

void TestOptionPalette::itemsAreStoredExactly()
{
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(QString, item);

    QCOMPARE(optionLists().at(index).items.at(row), item);
}

void TestOptionPalette::fragmentIsTextAfterFirstAtPlusSpace_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("hasFragment");
    QTest::addColumn<QString>("fragment");

    QTest::newRow("tabs dropped") << u"Framerate 1\t\t@-f 1"_s << true << u"-f 1 "_s;
    QTest::newRow("only first at counts") << u"x\t@-a @b"_s << true << u"-a @b "_s;
    QTest::newRow("comment item") << u"(default=4)"_s << false << QString();
}

void TestOptionPalette::fragmentIsTextAfterFirstAtPlusSpace()
{
    QFETCH(QString, item);
    QFETCH(bool, hasFragment);
    QFETCH(QString, fragment);

    const auto result = tarvolin::optionFragment(item);
    QCOMPARE(result.has_value(), hasFragment);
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
    QTest::newRow("framerate differs in case")
        << u"uae.exe -F 1 "_s << 4 << 0 << u"uae.exe -F 1 -f 1 "_s << -1;
    QTest::newRow("FastRAM removed again")
        << u"uae.exe -F 1 -f 1 "_s << 0 << 3 << u"uae.exe -f 1 "_s << 8;
    QTest::newRow("-w 2 not found in -w 20")
        << u"uae.exe -w 20 "_s << 5 << 0 << u"uae.exe -w 20 -w 2 "_s << -1;
    QTest::newRow("-s 1 not found in -s 1:s")
        << u"uae.exe -s 1:s "_s << 2 << 1 << u"uae.exe -s 1:s -s 1 "_s << -1;
    QTest::newRow("SlowRAM appends -s 1") << u"uae.exe "_s << 0 << 8 << u"uae.exe -s 1 "_s << -1;
    QTest::newRow("sound acc removes SlowRAM's -s 1")
        << u"uae.exe -s 1 "_s << 2 << 1 << u"uae.exe "_s << 8;
    QTest::newRow("parted from the last word")
        << u"uae.exe"_s << 0 << 0 << u"uae.exe -c 1 "_s << -1;
    QTest::newRow("typed without trailing space not found")
        << u"uae.exe -f 1"_s << 4 << 0 << u"uae.exe -f 1 -f 1 "_s << -1;
    QTest::newRow("only first of two removed")
        << u"uae.exe -f 1 -w 4 -f 1 "_s << 4 << 0 << u"uae.exe -w 4 -f 1 "_s << 8;
    QTest::newRow("removed from the middle")
        << u"uae.exe -f 1 -w 4 "_s << 4 << 0 << u"uae.exe -w 4 "_s << 8;
    QTest::newRow("found at the very start") << u"-a uae.exe "_s << 3 << 0 << u"uae.exe "_s << 0;
    QTest::newRow("found inside a path")
        << u"-0 C:\\x-a b.adf "_s << 3 << 0 << u"-0 C:\\xb.adf "_s << 7;
    QTest::newRow("empty command line") << QString() << 7 << 0 << u"-O 320:240:xyl "_s << -1;
}

void TestOptionPalette::doubleClickTogglesOption()
{
    QFETCH(QString, cmdline);
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(QString, expected);
    QFETCH(int, removedAt);

    const auto fragment = tarvolin::optionFragment(optionLists().at(index).items.at(row));
    QVERIFY(fragment);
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

    const QString nearlyFull = QString(kCmdlineMaxLength - 7, u'x') + u' ';
    QTest::newRow("fits exactly") << nearlyFull << u"-F 16 "_s << true;
    QTest::newRow("one past the limit") << u"a"_s + nearlyFull << u"-F 16 "_s << false;
    QTest::newRow("full line") << QString(kCmdlineMaxLength - 1, u'x') + u' ' << u"-a "_s << false;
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
    QCOMPARE(edit.kind, CmdlineEdit::Kind::Append);
    const QString after = tarvolin::applyEdit(cmdline, edit);
    QCOMPARE(after, cmdline + fragment);
    QCOMPARE(tarvolin::fitsCmdline(cmdline, after), fits);
    // Shrinking always fits, also a stored line far past the limit.
    QVERIFY(tarvolin::fitsCmdline(after, cmdline));
}

QTEST_APPLESS_MAIN(TestOptionPalette)
#include "tst_option_palette.moc"
