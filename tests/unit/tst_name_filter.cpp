// The filter's reading of names: every typed word anywhere, without regard to case, accents or
// punctuation.

#include "launcher/name_filter.h"

#include <QTest>

using namespace tarvolin;

// A name and a query are prepared apart, by filterFolded() and filterWords(), and matchesFilter()
// then looks for each word in the folded name. Each row below is one such pair with the answer
// expected.
class TestNameFilter : public QObject {
    Q_OBJECT

private slots:
    void nameHoldsEveryWord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches");
        QTest::newRow("a word at the start") << "Zool 2"
                                             << "zoo" << true;
        QTest::newRow("a word inside the name") << "Shadow of the Beast"
                                                << "beast" << true;
        QTest::newRow("several words in another order") << "Shadow of the Beast"
                                                        << "beast shadow" << true;
        // Words are looked for as pieces of the name, not as whole words: "adow" lies in "Shadow"
        // and "eas" in "Beast".
        QTest::newRow("part of a word") << "Shadow of the Beast"
                                        << "adow eas" << true;
        QTest::newRow("one word of two missing") << "Shadow of the Beast"
                                                 << "beast zool" << false;
        QTest::newRow("no match") << "Turrican II"
                                  << "lemmings" << false;
        QTest::newRow("letter case") << "TURRICAN II"
                                     << "Turrican ii" << true;
        QTest::newRow("an accent in the name") << "Ölimperium"
                                               << "olim" << true;
        // The accent is dropped from what is typed as well, so either side may have it alone.
        QTest::newRow("an accent typed") << "Elite"
                                         << "Élite" << true;
        QTest::newRow("accents on both") << "Pétanque Français"
                                         << "FRANÇAIS pétanque" << true;
        // Folding can change the length: the sharp s becomes "ss", so "Größte" is read as
        // "grosste".
        QTest::newRow("sharp s") << "Die Größte Hits"
                                 << "grosste" << true;
        QTest::newRow("another script") << "Тетрис"
                                        << "тет" << true;
        QTest::newRow("another script, other case") << "Тетрис"
                                                    << "ТЕТ" << true;
        QTest::newRow("punctuation in the name") << "Lemmings: Oh No! More"
                                                 << "lemmings oh no" << true;
        QTest::newRow("punctuation typed") << "R-Type"
                                           << "r-type" << true;
        // Punctuation is taken out without leaving a gap, so "R-Type" folds to "rtype".
        QTest::newRow("punctuation left out") << "R-Type"
                                              << "rtype" << true;
        // "r" and "type" are two words, and each is found in "rtype".
        QTest::newRow("a word split at punctuation") << "R-Type"
                                                     << "r type" << true;
        // Blanks in the name stay, unlike punctuation: "kickoff" does not occur in "kick off 2".
        QTest::newRow("a word across a blank") << "Kick Off 2"
                                               << "kickoff" << false;
        // Any run of blanks or tabs parts the words typed, and the words are sought singly, so the
        // uneven gaps in the name don't matter.
        QTest::newRow("runs of blanks and tabs") << "Shadow\tof   the Beast"
                                                 << "of the bea" << true;
        QTest::newRow("numbers") << "Game 12, WHDLoad"
                                 << "12 whd" << true;
        QTest::newRow("the wrong number") << "Game 12, WHDLoad"
                                          << "13" << false;
        // The first character of the name is a single ligature; folding takes it apart into f and
        // i.
        QTest::newRow("a ligature") << "ﬁre and ice"
                                    << "fire" << true;
        // Without words there is nothing a name could fail on, so an empty filter shows every
        // name.
        QTest::newRow("nothing typed") << "Zool"
                                       << "" << true;
        // What was typed leaves no word once the punctuation is gone, and so acts like an empty
        // filter. Were an empty word kept or the dash sought as it is, the result would depend on
        // the name.
        QTest::newRow("only blanks and punctuation") << "Zool"
                                                     << " - ! " << true;
        // An empty name passes only when there is no word to look for.
        QTest::newRow("an empty name") << ""
                                       << "a" << false;
    }
    void nameHoldsEveryWord()
    {
        QFETCH(QString, name);
        QFETCH(QString, query);
        // Both sides must go through their own function first: an unfolded name would miss words
        // for its case or accents alone.
        QTEST(matchesFilter(filterFolded(name), filterWords(query)), "matches");
    }
};

QTEST_APPLESS_MAIN(TestNameFilter)
#include "tst_name_filter.moc"
