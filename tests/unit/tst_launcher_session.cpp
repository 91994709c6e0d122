// The launcher's session without its window: commands, their history and saves, and what
// another launcher's save does to them.

#include "fakes.h"
#include "launcher/launcher_session.h"
#include "store/config_store.h"
#include "store/ini_file_store.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using namespace tarvolin;
using namespace tarvolin::testing;

namespace {

// A session on a settings file in a temporary folder.
struct Session {
    QTemporaryDir dir;
    QString path = dir.filePath("Tarvolin.conf");
    std::unique_ptr<IniFileStore> settings;
    std::unique_ptr<ConfigStore> store;
    std::unique_ptr<LauncherSession> session;

    explicit Session(const QStringList& names = { "A", "B", "C" })
    {
        otherSaves([&](QList<Config>& configs) { configs = configsOf(names); });
        settings = std::make_unique<IniFileStore>(path);
        store = std::make_unique<ConfigStore>(*settings);
        session = std::make_unique<LauncherSession>(*store);
        if (!session->load())
            qFatal("load failed");
    }
    QList<Config> shown() const { return session->model().configs(); }
    QList<Config> stored() const
    {
        IniFileStore file(path);
        ConfigStore reader(file);
        QList<Config> configs;
        if (!reader.LoadConfigs(configs))
            qFatal("cannot read the store back");
        return configs;
    }
    // Another launcher reads the file, makes change and saves.
    void otherSaves(const std::function<void(QList<Config>&)>& change) const
    {
        IniFileStore file(path);
        ConfigStore other(file);
        QList<Config> configs;
        if (!other.LoadConfigs(configs))
            qFatal("the other cannot read the store");
        change(configs);
        if (!other.SaveConfigs(configs))
            qFatal("the other cannot save");
    }
    void otherRenames(int index, const QString& name)
    {
        otherSaves([&](QList<Config>& configs) { configs[index].name = name; });
    }
};

} // namespace

class TestLauncherSession : public QObject {
    Q_OBJECT

private slots:
    // Each step of the history, the command, its undo and its redo, is saved once and says what
    // to select.
    void everyStepIsSavedAndSelects()
    {
        Session s;
        QSignalSpy selected(s.session.get(), &LauncherSession::selected);
        s.session->move(0, false);
        QCOMPARE(s.stored(), configsOf({ "B", "A", "C" }));
        s.session->undo();
        QCOMPARE(s.stored(), configsOf({ "A", "B", "C" }));
        s.session->redo();
        QCOMPARE(s.stored(), configsOf({ "B", "A", "C" }));
        QCOMPARE(s.shown(), s.stored());
        const QList<QList<QVariant>> expected { { 1, false }, { 0, true }, { 1, true } };
        QCOMPARE(selected, expected); // A, wherever it stands
    }

    // A list replaced by another launcher's save, found before a command or by a save, ends the
    // history: its commands were made on the list as it was.
    void anotherLaunchersSaveEndsTheHistory_data()
    {
        QTest::addColumn<bool>("foundBySave");
        QTest::newRow("before a command") << false;
        QTest::newRow("by the next command's save") << true;
    }
    void anotherLaunchersSaveEndsTheHistory()
    {
        QFETCH(bool, foundBySave);
        Session s;
        s.session->move(0, false); // B A C
        s.otherRenames(2, "Theirs");
        if (foundBySave) {
            QVERIFY(s.session->copy(0)); // B A C B: made again on what the other saved
            QCOMPARE(namesOf(s.stored()), (QStringList { "B", "A", "Theirs", "B" }));
        } else {
            const CaughtUp caught = s.session->catchUp(1);
            QVERIFY(caught.listChanged);
            QCOMPARE(caught.selected, 1);
        }
        QVERIFY(!s.session->history().canUndo());
        QCOMPARE(s.shown().at(2).name, QString("Theirs"));
        const QList<Config> before = s.stored();
        s.session->undo(); // nothing left to undo
        QCOMPARE(s.stored(), before);
        QVERIFY(!s.settings->changed());
    }

    // A double-click acts on what its first click picked when that click found the list
    // replaced; on nothing once it is older than the double-click interval, or after any other
    // click.
    void doubleClickAfterAReloadActsOnThePick()
    {
        Session s;
        QCOMPARE(s.session->pick(1).listChanged, false);
        QVERIFY(!s.session->doubleClickPick(500));
        // The other launcher put one before B: B now stands at 2.
        s.otherSaves([](QList<Config>& configs) { configs.insert(1, Config { "New", "new" }); });
        const CaughtUp caught = s.session->pick(1);
        QVERIFY(caught.listChanged);
        QCOMPARE(caught.selected, 2);
        QCOMPARE(s.session->doubleClickPick(500), std::optional<int>(2));
        QVERIFY(!s.session->doubleClickPick(500)); // once
        s.otherRenames(0, "A2");
        QVERIFY(s.session->pick(0).listChanged);
        QTest::qWait(30);
        QVERIFY(!s.session->doubleClickPick(10));
    }
};

QTEST_GUILESS_MAIN(TestLauncherSession)
#include "tst_launcher_session.moc"
