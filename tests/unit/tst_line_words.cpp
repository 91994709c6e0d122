/*
 * Checks splitLine, which cuts a command line into words, in two ways. A table gives lines with
 * the words, values and open quote expected of each. Then splitMismatch compares the result with a
 * reference, first on every short line over the characters in kSpecial, then on 50000 longer
 * random ones. splitMismatch returns an empty string where both agree and a text to print where
 * they don't. The quoting rules depend on the platform, so the table and the alphabet each have a
 * Windows branch and one for the other systems.
 */
#include "cmdline/line_words.h"
#include "split_reference.h"

#include <QRandomGenerator>
#include <QTest>

using namespace tarvolin;
using namespace tarvolin::testing;
using namespace Qt::StringLiterals;

namespace {

// Every line up to the given length over the alphabet, in turn.
template <typename Check> void forEveryLine(const QString& alphabet, int longest, Check check)
{
    // Holds the line as a number written in base alphabet.size(), the last digit turning fastest.
    // With the alphabet "ab" and longest 2 the lines are "", a, b, aa, ab, ba, bb. The alphabet
    // must not be empty, as digit 0 is looked up in it.
    QList<qsizetype> digits;
    for (int length = 0; length <= longest; ++length) {
        // fill() also resizes, so each length starts again with that many zeros. Length 0 leaves
        // no digits, and the empty line is checked once.
        digits.fill(0, length);
        for (;;) {
            QString line;
            for (qsizetype d : digits)
                line += alphabet.at(d);
            check(line);
            // Adds one with carry: a digit that reaches the base goes back to 0 and the one to its
            // left is raised. k drops below 0 when the leftmost digit overflows too, that is after
            // the last line of this length. Testing k >= 0 first keeps digits[-1] from being read.
            qsizetype k = length - 1;
            while (k >= 0 && ++digits[k] == alphabet.size())
                digits[k--] = 0;
            if (k < 0)
                break;
        }
    }
}

// The characters the rules turn on, and one that is none of them.
#ifdef Q_OS_WIN
const QString kSpecial = u"a \t\"\\"_s;
// Five characters up to length 8 make 488281 lines. The count grows fivefold with each step, so
// raise this with the run time in mind.
constexpr int kLongestExhaustive = 8;
#else
const QString kSpecial = u"a \t\n\\'\"#$"_s;
// Nine characters up to length 6 make 597871 lines; length 7 would take about nine times as many.
constexpr int kLongestExhaustive = 6;
#endif

} // namespace

class TestLineWords : public QObject {
    Q_OBJECT

private slots:
    // What each rule makes of a line, where a word stands in it, and where a quote is open.
    void wordsAndWhereTheyStand_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("values");
        // Index in the line of the quote or backslash still waiting for its other half, or -1 when
        // nothing is open.
        QTest::addColumn<int>("openAt");
        QTest::newRow("blanks part words")
            << u"  fs-uae  --a=1\tb "_s << QStringList { "fs-uae", "--a=1", "b" }
            << QStringList { "fs-uae", "--a=1", "b" } << -1;
        QTest::newRow("double quotes group")
            << u"uae -0 \"My Disks/a b.adf\""_s
            << QStringList { "uae", "-0", "\"My Disks/a b.adf\"" }
            << QStringList { "uae", "-0", "My Disks/a b.adf" } << -1;
#ifdef Q_OS_WIN
        // The four quotes at the end are three that give one quote character and a last one that
        // closes the word.
        QTest::newRow("three quotes are one")
            << u"uae \"say \"\"\"hi\"\"\"\""_s << QStringList { "uae", "\"say \"\"\"hi\"\"\"\"" }
            << QStringList { "uae", "say \"hi\"" } << -1;
        QTest::newRow("two quotes alone are no word")
            << u"uae \"\" x"_s << QStringList { "uae", "x" } << QStringList { "uae", "x" } << -1;
        // Here the open quote is no error: the value keeps the blank and openAt stays -1.
        QTest::newRow("an open quote runs to the end")
            << u"uae \"a b"_s << QStringList { "uae", "\"a b" } << QStringList { "uae", "a b" }
            << -1;
#else
        QTest::newRow("single quotes keep everything")
            << u"uae 'a \\\"b' c"_s << QStringList { "uae", "'a \\\"b'", "c" }
            << QStringList { "uae", "a \\\"b", "c" } << -1;
        // The \q at the end keeps its backslash, since q is not among the characters that can be
        // escaped here. The escaped line end leaves the line end in the value, while outside
        // quotes both characters vanish.
        QTest::newRow("inside double quotes a backslash escapes \" \\ $ ` and a line end")
            << u"\"\\\" \\\\ \\$ \\` \\\n \\q\""_s
            << QStringList { u"\"\\\" \\\\ \\$ \\` \\\n \\q\""_s }
            << QStringList { u"\" \\ $ ` \n \\q"_s } << -1;
        QTest::newRow("outside quotes a backslash escapes anything")
            << u"uae My\\ Games/a\\'s"_s << QStringList { "uae", "My\\ Games/a\\'s" }
            << QStringList { "uae", "My Games/a's" } << -1;
        QTest::newRow("a backslash and a line end join the line")
            << u"uae -0 a\\\nb.adf"_s << QStringList { "uae", "-0", "a\\\nb.adf" }
            << QStringList { "uae", "-0", "ab.adf" } << -1;
        // Quotes need not stand at the edge of a word: bare, double quoted and single quoted
        // pieces that touch are joined, and only a blank outside quotes parts them.
        QTest::newRow("quoted parts make one word, '' alone an empty one")
            << u"uae a\"b c\"'d' ''"_s << QStringList { "uae", "a\"b c\"'d'", "''" }
            << QStringList { "uae", "ab cd", "" } << -1;
        QTest::newRow("a carriage return is no blank")
            << u"uae a\r b"_s << QStringList { "uae", "a\r", "b" }
            << QStringList { "uae", "a\r", "b" } << -1;
        QTest::newRow("a comment to the end of its line")
            << u"uae -f 1 #-s 2\n-W"_s << QStringList { "uae", "-f", "1", "-W" }
            << QStringList { "uae", "-f", "1", "-W" } << -1;
        QTest::newRow("a comment at the very end")
            << u"uae #"_s << QStringList { "uae" } << QStringList { "uae" } << -1;
        QTest::newRow("inside a word # is a character")
            << u"uae a#b \"c\"#d"_s << QStringList { "uae", "a#b", "\"c\"#d" }
            << QStringList { "uae", "a#b", "c#d" } << -1;
        QTest::newRow("after a tab # is a character, as GLib reads it")
            << u"uae\t#x"_s << QStringList { "uae", "#x" } << QStringList { "uae", "#x" } << -1;
        // The comment falls inside the word: its text runs from a to b, while the value drops the
        // comment with its line end and goes on with b.
        QTest::newRow("after an escaped blank # begins a comment, as GLib reads it")
            << u"uae a\\ #x\nb"_s << QStringList { "uae", "a\\ #x\nb" }
            << QStringList { "uae", "a b" } << -1;
        // The quote stands at 21: four characters for "uae " and 17 for the key with its equals
        // sign. The value keeps only what came before the quote, while the text runs to the end of
        // the line.
        QTest::newRow("a double quote left open")
            << u"uae --floppy_drive_0=\"/My Ga"_s
            << QStringList { "uae", "--floppy_drive_0=\"/My Ga" }
            << QStringList { "uae", "--floppy_drive_0=" } << 21;
        QTest::newRow("an escaped quote closes nothing")
            << u"uae \"a\\\" b"_s << QStringList { "uae", "\"a\\\" b" } << QStringList { "uae", "" }
            << 4;
        // The apostrophe at 7 belongs to the comment and is passed over, so the quote reported is
        // the one at 10, behind the line end.
        QTest::newRow("a single quote left open, a comment's quote opens nothing")
            << u"uae #it's\n'x"_s << QStringList { "uae", "'x" } << QStringList { "uae", "" } << 10;
        QTest::newRow("a backslash at the end")
            << u"uae a.adf\\"_s << QStringList { "uae", "a.adf\\" }
            << QStringList { "uae", "a.adf" } << 9;
#endif
    }
    void wordsAndWhereTheyStand()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, values);
        const LineSplit split = splitLine(line);
        QStringList gotTexts;
        QStringList gotValues;
        for (const LineWord& word : split.words) {
            // Cut from the line itself, so start and length are checked to cover the word with its
            // quotes and backslashes, which the value no longer has.
            gotTexts << line.mid(word.start, word.length);
            gotValues << word.value;
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotValues, values);
        QTEST(int(split.openAt), "openAt");
        // Each line of the table also goes to the reference, so the expectations written here and
        // the reference cannot drift apart.
        QCOMPARE(splitMismatch(line), QString());
    }

    // Every short line over the characters the rules turn on, word for word as the reference.
    void agreesWithTheReferenceOnEveryShortLine()
    {
        QStringList mismatches;
        forEveryLine(kSpecial, kLongestExhaustive, [&](const QString& line) {
            // Gathers the mismatches instead of stopping at the first, as several together show a
            // pattern more readily. The message below is limited to 20.
            if (const QString mismatch = splitMismatch(line); !mismatch.isEmpty())
                mismatches.append(mismatch);
        });
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 20).join(u'\n')));
    }

    // Longer lines, with characters beyond ASCII and beyond the Basic Multilingual Plane.
    void agreesWithTheReferenceOnRandomLines()
    {
        // A list of strings, not one string: the last entry takes two UTF-16 units, and picking
        // single units would tear it into halves.
        QStringList alphabet;
        for (const QChar c : kSpecial + u"b\r`=-é"_s)
            alphabet.append(c);
        alphabet.append(u"\U0001F3AE"_s);
        // The fixed seed gives the same lines on every run, so a failure can be repeated.
        QRandomGenerator random(20270101);
        QStringList mismatches;
        for (int n = 0; n < 50000; ++n) {
            QString line;
            // bounded(41) gives 0 to 40, so empty lines occur as well.
            const int length = random.bounded(41);
            for (int i = 0; i < length; ++i)
                line += alphabet.at(random.bounded(int(alphabet.size())));
            if (const QString mismatch = splitMismatch(line); !mismatch.isEmpty())
                mismatches.append(mismatch);
        }
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 20).join(u'\n')));
    }
};

QTEST_APPLESS_MAIN(TestLineWords)
#include "tst_line_words.moc"
