// Undo and redo of every list command, the list's menu and disk sets dropped on the launcher,
// each through a real settings file that is read back after every step.

#include "editor/editor_window.h"
#include "empty_files.h"
#include "fakes.h"
#include "file_manager_drop.h"
#include "launcher/collection_drop.h"
#include "launcher/config_list_model.h"
#include "launcher/launcher_window.h"
#include "launcher/list_commands.h"
#include "launcher_fixture.h"
#include "store/config_store.h"
#include "store/ini_file_store.h"
#ifdef Q_OS_WIN
#include "store/registry_store.h"

#include <QUuid>
#include <windows.h>
#endif
#include "widgets/list_box.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

using namespace tarvolin;
using namespace tarvolin::testing;

namespace {

// A launcher on the platform's real store: a settings file in a temporary folder, or on
// Windows a registry key of the test's own.
struct FileLauncher {
    QTemporaryDir dir;
    QString path = dir.filePath("Tarvolin.conf");
#ifdef Q_OS_WIN
    QString tests
        = "Software\\Tarvolin tests\\" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<PlatformStore> open() const
    {
        return std::make_unique<RegistryStore>(tests + "\\configs");
    }
    ~FileLauncher()
    {
        window.reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, tests.toStdWString().c_str());
    }
#else
    std::unique_ptr<PlatformStore> open() const
    {
        return std::make_unique<IniFileStore>(path);
    }
#endif
    ScriptedDialogs dialogs;
    RecordingStarter starter;
    std::unique_ptr<PlatformStore> settings;
    std::unique_ptr<ConfigStore> store;
    std::unique_ptr<LauncherWindow> window;

    explicit FileLauncher(const QStringList& names, QStringList lines = {})
    {
        for (qsizetype i = lines.size(); i < names.size(); ++i)
            lines << names[i].toLower();
        {
            auto writer = open();
            ConfigStore initial(*writer);
            QList<Config> configs = configsOf(names, lines);
            if (!initial.SaveConfigs(configs))
                qFatal("cannot write the store");
        }
        settings = open();
        store = std::make_unique<ConfigStore>(*settings);
        window = std::make_unique<LauncherWindow>(
            *store, Services { starter, dialogs, ScreenMetrics { 15, 15 }, "/opt/uae" });
        if (!window->Load())
            qFatal("load failed");
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("launcher not active");
    }

    // What the file holds now, read by a store of its own.
    QList<Config> stored() const
    {
        auto reader = open();
        ConfigStore fresh(*reader);
        QList<Config> configs;
        if (!fresh.LoadConfigs(configs))
            qFatal("cannot read the store back");
        return configs;
    }
    // Another launcher on the same file reads it, makes change and saves.
    void otherLauncherSaves(const std::function<void(QList<Config>&)>& change) const
    {
        auto file = open();
        ConfigStore other(*file);
        QList<Config> configs;
        QVERIFY(other.LoadConfigs(configs));
        change(configs);
        QVERIFY(other.SaveConfigs(configs));
    }
    // After the modal editor the window manager gives the launcher the focus back; the
    // offscreen platform has none.
    void activate()
    {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("launcher not active");
    }
    // What the list shows: its model's configurations.
    QList<Config> shown() const
    {
        // The list shows the model through its filter, which is open in none of these tests.
        const auto& filter = dynamic_cast<const QAbstractProxyModel&>(*list()->model());
        return dynamic_cast<const ConfigListModel&>(*filter.sourceModel()).configs();
    }
    ListBox* list() const
    {
        return window->findChild<ListBox*>("lstConfigs");
    }
    QString preview() const
    {
        return window->findChild<QLineEdit*>("txtConfig")->text();
    }
    QAbstractButton* button(const char* name) const
    {
        return window->findChild<QAbstractButton*>(name);
    }
    void select(int index)
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->itemRect(index).center());
    }
    QString file(const QString& relative) const
    {
        return QDir(dir.path()).filePath(relative);
    }
    QList<QUrl> makeFiles(const QStringList& relativePaths) const
    {
        QList<QUrl> urls;
        for (const QString& relative : relativePaths) {
            QDir(dir.path()).mkpath(QFileInfo(relative).path());
            QFile f(file(relative));
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot make %s", qPrintable(relative));
            urls << QUrl::fromLocalFile(f.fileName());
        }
        return urls;
    }
    // Taken as a copy, as a file manager's drop must be, so that it keeps its files.
    bool drop(QWidget* target, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const DropOutcome drop = sendFileManagerDrop(target, data);
        return drop.entered && drop.dropped && drop.action == Qt::CopyAction;
    }
};

// Runs check on the list's menu once it is open; check picks an item or closes the menu.
void whenMenuOpens(std::function<void(QMenu*)> check)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, check] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll->stop();
        poll->deleteLater();
        check(menu);
        if (menu->isVisible())
            menu->close();
    });
    poll->start();
}

QAction* menuItem(QMenu* menu, const QString& startsWith)
{
    for (QAction* action : menu->actions()) {
        QString text = action->text().remove(u'&');
        if (text.startsWith(startsWith))
            return action;
    }
    return nullptr;
}

// Picks the item as a user does: highlighted, then Enter.
void pick(QMenu* menu, const QString& item)
{
    QAction* action = menuItem(menu, item);
    if (!action)
        qFatal("no menu item %s", qPrintable(item));
    menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
}

// A folder "Games" in dir with these files, empty; its path.
QString makeCollection(const QTemporaryDir& dir, const QStringList& files)
{
    const QString games = dir.filePath("Games");
    for (const QString& name : files) {
        QDir().mkpath(QFileInfo(games + "/" + name).path());
        QFile file(games + "/" + name);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot make %s", qPrintable(name));
    }
    return games;
}

} // namespace

class TestLauncherHistory : public QObject {
    Q_OBJECT

private slots:
    // Each command, then Ctrl+Z, Ctrl+Shift+Z, Ctrl+Z and Ctrl+Y: the file and the list hold
    // the state before and after the command in turn, and the selection follows.
    void everyCommandUndoesAndRedoes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<int>("selectFirst");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("selectedAfter");
        const QStringList abc { "A", "B", "C" };
        QTest::newRow("Add") << "add" << abc << 1 << QStringList { "A", "B", "C", "Fresh" }
                             << QStringList { "a", "b", "c", "uae -f 1" } << 3;
        QTest::newRow("Edit") << "edit" << abc << 1 << QStringList { "A", "Bee", "C" }
                              << QStringList { "a", "b -W", "c" } << 1;
        QTest::newRow("Copy") << "copy" << abc << 1 << QStringList { "A", "B", "C", "B" }
                              << QStringList { "a", "b", "c", "b" } << 1;
        QTest::newRow("Delete") << "delete" << abc << 1 << QStringList { "A", "C" }
                                << QStringList { "a", "c" } << 1;
        QTest::newRow("Delete the last")
            << "delete" << abc << 2 << QStringList { "A", "B" } << QStringList { "a", "b" } << 1;
        QTest::newRow("Move up") << "up" << abc << 1 << QStringList { "B", "A", "C" }
                                 << QStringList { "b", "a", "c" } << 0;
        QTest::newRow("Move down") << "down" << abc << 1 << QStringList { "A", "C", "B" }
                                   << QStringList { "a", "c", "b" } << 2;
        QTest::newRow("Sort by name")
            << "sort" << QStringList { "Disk 10", "disk 2", "Alpha", "Disk 1" } << 0
            << QStringList { "Alpha", "Disk 1", "disk 2", "Disk 10" }
            << QStringList { "alpha", "disk 1", "disk 2", "disk 10" } << 3;
        QTest::newRow("Drop of disks")
            << "drop" << abc << 1 << QStringList { "A", "B", "C", "Game" }
            << QStringList { "a", "b", "c", "b -0 %1Game_Disk1.adf -1 %1Game_Disk2.adf " } << 3;
        QTest::newRow("Drop of a collection")
            << "collection" << abc << 1
            << QStringList { "A", "B", "C", "Elite", "Kick Off 2", "Zool" }
            << QStringList { "a", "b", "c", "b -0 %1/Sub/Elite.adf ",
                   "fs-uae \"%1/Kick Off 2.fs-uae\"",
                   "b -0 \"%1/Zool Disk A.adf\" -1 \"%1/Zool Disk B.adf\" " }
            << 3;
    }
    void everyCommandUndoesAndRedoes()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, start);
        QFETCH(int, selectFirst);
        QFETCH(QStringList, lines);
        QFETCH(int, selectedAfter);
        FileLauncher l(start);
        const QList<Config> before = l.stored();
        l.select(selectFirst);
        l.dialogs.nextAnswer = kAnswerYes;
        if (command == "add" || command == "edit") {
            whenEditorOpens([](EditorWindow* editor) {
                auto* name = editor->findChild<QLineEdit*>("txtName");
                auto* line = editor->findChild<QLineEdit*>("txtCmdline");
                name->setText(name->text() == "unnamed" ? "Fresh" : "Bee");
                line->setText(line->text().isEmpty() ? "uae -f 1" : line->text() + " -W");
            });
            l.button(command == "add" ? "cmdAdd" : "cmdChange")->click();
            l.activate();
        } else if (command == "copy") {
            l.button("cmdCopy")->click();
        } else if (command == "delete") {
            l.button("cmdDelete")->click();
        } else if (command == "up") {
            l.button("cmdUp")->click();
        } else if (command == "down") {
            l.button("cmdDown")->click();
        } else if (command == "sort") {
            l.window->sortByName();
        } else if (command == "drop") {
            QVERIFY(l.drop(l.list()->viewport(),
                l.makeFiles({ "disks/Game_Disk2.adf", "disks/Game_Disk1.adf" })));
            lines.last() = lines.last().arg(QDir::toNativeSeparators(l.file("disks/")));
        } else if (command == "collection") {
            l.makeFiles({ "Games/Zool Disk B.adf", "Games/Zool Disk A.adf", "Games/Sub/Elite.adf",
                "Games/Kick Off 2.fs-uae" });
            QVERIFY(l.drop(l.list()->viewport(), { QUrl::fromLocalFile(l.file("Games")) }));
            // The folder is walked once the drop has been answered.
            QTRY_VERIFY(l.list()->count() > start.size());
            for (qsizetype i = start.size(); i < lines.size(); ++i)
                lines[i] = QDir::toNativeSeparators(lines[i].arg(l.file("Games")));
        }
        QFETCH(QStringList, names);
        const QList<Config> after = configsOf(names, lines);
        QCOMPARE(l.stored(), after);
        QCOMPARE(l.shown(), after);
        const int selectedBefore = l.list()->listIndex();
        if (command != "copy")
            QCOMPARE(selectedBefore, selectedAfter);
        QVERIFY(l.dialogs.errors.isEmpty());

        l.list()->setFocus();
        // Undone, each step selects what was selected when its command ran.
        const int undoneSelection = selectFirst;
        using Key = std::pair<Qt::Key, Qt::KeyboardModifiers>;
        for (const auto& [key, modifiers] : { Key { Qt::Key_Y, Qt::ControlModifier },
                 Key { Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier } }) {
            QTest::keyClick(l.list(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(l.stored(), before);
            QCOMPARE(l.shown(), before);
            QCOMPARE(l.list()->listIndex(), undoneSelection);
            QCOMPARE(l.preview(), before[undoneSelection].cmdLine);

            QTest::keyClick(l.list(), key, modifiers);
            QCOMPARE(l.stored(), after);
            QCOMPARE(l.shown(), after);
            QCOMPARE(l.list()->listIndex(), selectedAfter);
            QCOMPARE(l.preview(), after[selectedAfter].cmdLine);
        }
        QVERIFY(l.dialogs.errors.isEmpty());
    }

    // Steps undone in turn give each earlier state back, and a new command drops what could
    // be redone.
    void severalStepsUndoInTurn()
    {
        FileLauncher l({ "C", "B", "A" });
        const QList<Config> start = l.stored();
        l.select(0);
        l.button("cmdDown")->click(); // B C A
        const QList<Config> moved = l.stored();
        l.button("cmdCopy")->click(); // B C A C
        l.window->sortByName(); // A B C C
        QCOMPARE(namesOf(l.stored()), (QStringList { "A", "B", "C", "C" }));
        QTest::keyClick(l.list(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(l.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(l.stored(), moved);
        QTest::keyClick(l.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(l.stored(), start);
        QCOMPARE(l.list()->listIndex(), 0);
        // Nothing more to undo: the key does nothing and writes nothing.
        const std::unique_ptr<PlatformStore> watcher = l.open();
        StoredSection seen;
        QVERIFY(watcher->read(seen, nullptr));
        QTest::keyClick(l.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(l.stored(), start);
        QVERIFY(!watcher->changed());

        QTest::keyClick(l.list(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(l.stored(), moved);
        l.select(2);
        l.button("cmdUp")->click(); // B A C
        QTest::keyClick(l.list(), Qt::Key_Y, Qt::ControlModifier); // nothing left to redo
        QCOMPARE(namesOf(l.stored()), (QStringList { "B", "A", "C" }));
    }

    // An undone Add with nothing selected before leaves nothing selected and no line shown; an
    // Edit that changed nothing is saved but leaves nothing to undo.
    void undoneAddAndUnchangedEdit()
    {
        FileLauncher l({ "A" });
        whenEditorOpens([](EditorWindow*) {});
        l.button("cmdAdd")->click();
        l.activate();
        QCOMPARE(namesOf(l.stored()), (QStringList { "A", "unnamed" }));
        QTest::keyClick(l.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(namesOf(l.stored()), QStringList { "A" });
        QCOMPARE(l.list()->listIndex(), -1);
        QCOMPARE(l.preview(), QString());

        l.select(0);
        whenEditorOpens([](EditorWindow*) {});
        l.button("cmdChange")->click();
        l.activate();
        QTest::keyClick(l.list(), Qt::Key_Y, Qt::ControlModifier); // the Add is still to redo
        QCOMPARE(namesOf(l.stored()), (QStringList { "A", "unnamed" }));
    }

    // After another launcher saved, the steps no longer fit the list: an undo would take back
    // what the step left there, whatever stands there now. The history goes; the file stays.
    void anotherLaunchersSaveEndsTheHistory()
    {
        FileLauncher l({ "A", "B" });
        l.select(1);
        QTest::keyClick(l.list(), Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(namesOf(l.stored()), (QStringList { "B", "A" }));
        l.otherLauncherSaves([](QList<Config>& configs) { configs.append(newConfig()); });
        const QList<Config> theirs = l.stored();
        QCOMPARE(namesOf(theirs), (QStringList { "B", "A", "unnamed" }));
        QTest::keyClick(l.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(l.stored(), theirs);
        QCOMPARE(l.shown(), theirs);
        QTest::keyClick(l.list(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(l.stored(), theirs);
    }

    // Another launcher deleted Alpha while this one still shows it: a double-click on Gamma's
    // row, or Run with Gamma selected before, starts Gamma, which now stands a row higher.
    void staleListStartsThePickedConfiguration_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("double-click") << true;
        QTest::newRow("Run") << false;
    }
    void staleListStartsThePickedConfiguration()
    {
        QFETCH(bool, doubleClick);
        FileLauncher l({ "Alpha", "Beta", "Gamma", "Delta" });
        if (!doubleClick)
            l.select(2);
        l.otherLauncherSaves([](QList<Config>& configs) { configs.removeFirst(); });
        if (doubleClick) {
            // As the widgets get it from the window system: press, release, then a press and a
            // double-click for the second press, and its release.
            QWidget* rows = l.list()->viewport();
            const QPointF gamma = l.list()->itemRect(2).center();
            for (const QEvent::Type type :
                { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
                const bool down = type != QEvent::MouseButtonRelease;
                QMouseEvent event(type, gamma, rows->mapToGlobal(gamma), Qt::LeftButton,
                    down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(rows, &event);
            }
        } else
            l.button("cmdRun")->click();
        QCOMPARE(l.starter.started.size(), 1);
        QCOMPARE(l.starter.started.front().first, QString("gamma"));
    }

    // A file touched, or written again with the same configurations, leaves the history as it
    // is: its steps still fit the list.
    void unchangedListKeepsTheHistory_data()
    {
        QTest::addColumn<bool>("touched"); // else written again by another launcher
        QTest::newRow("touched") << true;
        QTest::newRow("saved unchanged") << false;
    }
    void unchangedListKeepsTheHistory()
    {
        QFETCH(bool, touched);
        FileLauncher l({ "A", "B" });
        l.select(1);
        QTest::keyClick(l.list(), Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(namesOf(l.stored()), (QStringList { "B", "A" }));
        if (touched) {
            QFile file(l.path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(
                QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        } else {
            l.otherLauncherSaves([](QList<Config>&) {});
        }
        QTest::keyClick(l.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(namesOf(l.stored()), (QStringList { "A", "B" }));
        QCOMPARE(namesOf(l.shown()), (QStringList { "A", "B" }));
    }

    // A command line is read from the file when it is shown or started. Rewritten in place
    // (same file, other bytes where the lines stood), the store is read again first: what
    // shows and starts is the file's line, never bytes from where the old one stood. A
    // configuration whose line changed is another one: the click or the Run that found it so
    // selects and starts nothing.
    void storeRewrittenInPlaceIsReadAgainFirst()
    {
#ifdef Q_OS_WIN
        QSKIP("the registry keeps no file whose bytes could be rewritten in place");
#endif
        FileLauncher l({ "A", "B" }, { "uae -a", "uae -b" });
        l.select(1);
        QCOMPARE(l.preview(), QString("uae -b"));
        auto rewrite = [&l](const QByteArray& bytes) {
            QFile file(l.path);
            QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate)); // the same inode
            QVERIFY(file.write(bytes) == bytes.size());
        };
        rewrite("[configs]\nAnzahl=2\n%200c=fs-uae --chip_memory=1024\n%200n=A\n"
                "%201c=uae -b -f 2\n%201n=B\n");
        l.select(0);
        QCOMPARE(l.list()->listIndex(), -1);
        QCOMPARE(l.preview(), QString());
        l.select(0);
        QCOMPARE(l.preview(), QString("fs-uae --chip_memory=1024"));
        l.select(1);
        QCOMPARE(l.preview(), QString("uae -b -f 2"));

        rewrite("[configs]\nAnzahl=2\n%200c=uae -a\n%200n=A\n%201c=uae -b -f 3 -s 1\n%201n=B\n");
        l.button("cmdRun")->click();
        const QStringList fileLines { "uae -a", "uae -b -f 3 -s 1" };
        QVERIFY(l.starter.started.isEmpty());
        QCOMPARE(l.dialogs.errors.size(), 1);
        QCOMPARE(l.shown(), configsOf({ "A", "B" }, fileLines));
        QCOMPARE(l.preview(), QString());
        l.select(1);
        l.button("cmdRun")->click();
        QCOMPARE(l.starter.started.size(), 1);
        QCOMPARE(l.starter.started.front().first, QString("uae -b -f 3 -s 1"));
    }

    // An edit of a configuration that another launcher deleted while the editor was open
    // cannot be made on what that one saved: the user is told, and the list shows the file.
    void editOfAConfigurationDeletedMeanwhileIsReported()
    {
        FileLauncher l({ "A", "B" });
        l.select(0);
        whenEditorOpens([&l](EditorWindow* editor) {
            editor->findChild<QLineEdit*>("txtName")->setText("A2");
            l.otherLauncherSaves([](QList<Config>& configs) { configs.removeFirst(); });
        });
        l.button("cmdChange")->click();
        l.activate();
        const QList<Config> theirs = configsOf({ "B" });
        QCOMPARE(l.stored(), theirs);
        QCOMPARE(l.shown(), theirs);
        QCOMPARE(l.dialogs.errors.size(), 1);
        QVERIFY(l.dialogs.errors.front().second.contains("The change was not saved"));
    }

    // An Add whose editor was open while another launcher added one of its own: both are kept,
    // and the one this launcher added is selected after the other's.
    void addWhileAnotherLauncherAddedSelectsOurs()
    {
        FileLauncher l({ "A", "B" });
        l.select(0);
        whenEditorOpens([&l](EditorWindow* editor) {
            editor->findChild<QLineEdit*>("txtName")->setText("Mine");
            editor->findChild<QLineEdit*>("txtCmdline")->setText("uae -f 2");
            l.otherLauncherSaves([](QList<Config>& configs) {
                configs.append(Config { "Theirs", "fs-uae" });
            });
        });
        l.button("cmdAdd")->click();
        l.activate();
        const QList<Config> both
            = configsOf({ "A", "B", "Theirs", "Mine" }, { "a", "b", "fs-uae", "uae -f 2" });
        QCOMPARE(l.stored(), both);
        QCOMPARE(l.shown(), both);
        QCOMPARE(l.list()->listIndex(), 3);
        QCOMPARE(l.preview(), QString("uae -f 2"));
        QVERIFY(l.dialogs.errors.isEmpty());
    }

    // The keys act in the whole launcher, not in the open editor, where Ctrl+Z is the text
    // box's own.
    void keysActInTheLauncherOnly()
    {
        FileLauncher l({ "B", "A" });
        l.select(0);
        l.button("cmdDown")->click();
        l.button("cmdRun")->setFocus();
        QTest::keyClick(l.button("cmdRun"), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(namesOf(l.stored()), (QStringList { "B", "A" }));
        QTest::keyClick(l.button("cmdRun"), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(namesOf(l.stored()), (QStringList { "A", "B" }));
        auto* preview = l.window->findChild<QLineEdit*>("txtConfig");
        preview->setFocus();
        QTest::keyClick(preview, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(namesOf(l.stored()), (QStringList { "B", "A" }));
        QTest::keyClick(preview, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(namesOf(l.stored()), (QStringList { "A", "B" }));
        whenEditorOpens([](EditorWindow* editor) {
            auto* name = editor->findChild<QLineEdit*>("txtName");
            QTest::keyClicks(name, "x");
            QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(name->text(), QString("B"));
        });
        l.button("cmdChange")->click();
        QCOMPARE(namesOf(l.stored()), (QStringList { "A", "B" }));
    }

    void menuOffersWhatCanAct()
    {
        FileLauncher l({ "C", "A", "B" });
        QStringList enabled;
        auto enabledItems = [&enabled](QMenu* menu) {
            enabled.clear();
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator() && action->isEnabled())
                    enabled << action->text().remove(u'&');
            }
        };
        // Shift+F10 with nothing selected: only the sort, on which the menu opens, so that a
        // screen reader speaks an item and not the key.
        l.list()->setFocus();
        QString active;
        whenMenuOpens([&](QMenu* menu) {
            enabledItems(menu);
            QTRY_VERIFY(menu->activeAction());
            active = menu->activeAction()->text().remove(u'&');
        });
        QTest::keyClick(l.list(), Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(enabled, QStringList { "Sort by name" });
        QCOMPARE(active, QString("Sort by name"));

        // A right click on the first configuration selects it; it cannot move up.
        whenMenuOpens(enabledItems);
        const QPoint at = l.list()->itemRect(0).center();
        QTest::mouseClick(l.list()->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent click(
            QContextMenuEvent::Mouse, at, l.list()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(l.list()->viewport(), &click);
        QCOMPARE(l.list()->listIndex(), 0);
        QCOMPARE(enabled,
            (QStringList { "Run", "Edit", "Copy", "Delete", "Move down", "Sort by name" }));

        // The Menu key: pick Sort by name, which is one step to undo, named in the menu.
        whenMenuOpens([](QMenu* menu) { pick(menu, "Sort by name"); });
        QTest::keyClick(l.list(), Qt::Key_Menu);
        QCOMPARE(namesOf(l.stored()), (QStringList { "A", "B", "C" }));
        QCOMPARE(l.list()->listIndex(), 2); // C went along
        QString undoText;
        QKeySequence undoKeys;
        whenMenuOpens([&](QMenu* menu) {
            enabledItems(menu);
            undoText = menuItem(menu, "Undo")->text();
            undoKeys = menuItem(menu, "Undo")->shortcut();
            pick(menu, "Undo");
        });
        QTest::keyClick(l.list(), Qt::Key_Menu);
        QCOMPARE(undoText, QString("U&ndo Sort by name"));
        QCOMPARE(undoKeys, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QVERIFY(!enabled.contains("Move down") && !enabled.contains("Redo"));
        QCOMPARE(namesOf(l.stored()), (QStringList { "C", "A", "B" }));

        // Items act as their buttons: Delete still asks.
        l.dialogs.nextAnswer = kAnswerNo;
        whenMenuOpens([](QMenu* menu) { pick(menu, "Delete"); });
        QTest::keyClick(l.list(), Qt::Key_Menu);
        QCOMPARE(l.dialogs.questions.size(), 1);
        QCOMPARE(namesOf(l.stored()), (QStringList { "C", "A", "B" }));
        whenMenuOpens([](QMenu* menu) { pick(menu, "Run"); });
        QTest::keyClick(l.list(), Qt::Key_Menu);
        QCOMPARE(l.starter.started.size(), 1);
        QCOMPARE(l.starter.started.front().first, QString("c"));
    }

    void dropOfOtherFilesIsRefusedByName()
    {
        FileLauncher l({ "A" });
        const QList<Config> before = l.stored();
        QList<QUrl> urls = l.makeFiles({ "notes.txt", "Screens/shot.png" });
        // A file manager names a file it reached on another machine by that machine.
        urls << QUrl("file://otherhost/home/ann/Ork.adf");
        QVERIFY(l.drop(l.window.get(), urls));
        QCOMPARE(l.stored(), before);
        // The message comes once the drop is answered, so the file manager is not held up.
        QVERIFY(l.dialogs.errors.isEmpty());
        QTRY_COMPARE(l.dialogs.errors.size(), 1);
        const QString message = l.dialogs.errors.front().second;
        QVERIFY2(message.contains("notes.txt") && message.contains("shot.png")
                && message.contains("file://otherhost/home/ann/Ork.adf"),
            qPrintable(message));
        QVERIFY(message.contains(".adf .adz .dms .ipf .fdi"));
        // Nothing was done, so there is nothing to undo.
        QTest::keyClick(l.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(l.stored(), before);
    }

    // Five disks and a text onto the preview box, the new line starting with the selected
    // line's program: a classic line takes the first four in the drives, and one message names
    // the disk left out and the file refused; an fs-uae line takes all five in its swap list.
    void dropOfFiveDisks_data()
    {
        QTest::addColumn<QString>("selectedLine");
        QTest::addColumn<QString>("lastDisk");
        QTest::addColumn<QString>("message");
        QTest::newRow("classic") << "uae -s 2"
                                 << " -3 \""
                                 << "left out:\n\nOrk (Disk 5 of 5).adf";
        QTest::newRow("fs-uae") << "fs-uae --amiga_model=A1200"
                                << "--floppy_image_4=\""
                                << "Ork.nfo";
    }
    void dropOfFiveDisks()
    {
        QFETCH(QString, selectedLine);
        QFETCH(QString, lastDisk);
        QFETCH(QString, message);
        FileLauncher l({ "A" }, { selectedLine });
        l.list()->setListIndex(0);
        QVERIFY(l.drop(l.window->findChild<QLineEdit*>("txtConfig"),
            l.makeFiles({ "Ork (Disk 5 of 5).adf", "Ork (Disk 1 of 5).adf", "Ork (Disk 2 of 5).adf",
                "Ork (Disk 3 of 5).adf", "Ork (Disk 4 of 5).adf", "Ork.nfo" })));
        const QList<Config> stored = l.stored();
        QCOMPARE(namesOf(stored), (QStringList { "A", "Ork" }));
        const QString program = selectedLine.section(' ', 0, 0);
        QVERIFY2(stored[1].cmdLine.startsWith(program + " "), qPrintable(stored[1].cmdLine));
        for (int disk = 1; disk <= 4; ++disk)
            QVERIFY2(stored[1].cmdLine.contains(QString("Ork (Disk %1 of 5).adf").arg(disk)),
                qPrintable(stored[1].cmdLine));
        QCOMPARE(stored[1].cmdLine.contains("Disk 5"), program == "fs-uae");
        QVERIFY2(stored[1].cmdLine.contains(lastDisk), qPrintable(stored[1].cmdLine));
        QCOMPARE(l.list()->listIndex(), 1);
        QTRY_COMPARE(l.dialogs.errors.size(), 1);
        const QString said = l.dialogs.errors.front().second;
        QVERIFY2(said.contains(message) && said.contains("Ork.nfo"), qPrintable(said));
    }

    // A collection is saved once, at the end of its walk; what was left out is one message,
    // and the games already in the list are not added again.
    void collectionDropSavesOnceAndSaysWhatWasLeftOut()
    {
        QTemporaryDir dir;
        const QString games = makeCollection(dir,
            { "Lemmings.adf", "Xenon 2/Xenon 2 (Disk 1 of 2).adf",
                "Xenon 2/Xenon 2 (Disk 2 of 2).adf", "Xenon 2/readme.txt" });
        Launcher l({ "Lemmings" },
            { "uae -0 " + QDir::toNativeSeparators(games + "/Lemmings.adf") + " " });
        l.select(0);
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(games) });
        QVERIFY(sendFileManagerDrop(l.window.get(), data).dropped);
        QVERIFY(l.dialogs.errors.isEmpty()); // not while the drop is being answered
        QTRY_COMPARE(l.names(), (QStringList { "Lemmings", "Xenon 2" }));
        QCOMPARE(l.settings.syncs, 1);
        QCOMPARE(l.list()->listIndex(), 1);
        QCOMPARE(l.dialogs.errors.size(), 1);
        const QString message = l.dialogs.errors.front().second;
        // In the separators the platform's users read.
        QVERIFY2(message.contains("Tarvolin added one configuration: Xenon 2.")
                && message.contains("Already in the list, and not added again: 1 of the games")
                && message.contains("One file was left out"),
            qPrintable(message));
        // Every file left out, whole, with why, in the box's details.
        QCOMPARE(l.dialogs.details,
            QStringList { QDir::toNativeSeparators("Games/Xenon 2/readme.txt")
                + ": no disk image or FS-UAE configuration" });

        QTest::keyClick(l.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(l.names(), QStringList { "Lemmings" });
        QCOMPARE(l.settings.syncs, 2);
    }

    // A game edited after its import (another model, a Kickstart, here by another launcher on
    // the same file) is still the game of its disks: the same folder dropped again adds nothing
    // twice and says so.
    void secondDropAfterAnEditAddsNoDuplicate()
    {
        FileLauncher l({ "Start" }, { "fs-uae" });
        const QList<QUrl> games
            = l.makeFiles({ "Games/Turrican II (1991)(Rainbow Arts)(Disk 1 of 2).adf",
                "Games/Turrican II (1991)(Rainbow Arts)(Disk 2 of 2).adf",
                "Games/Zool (1992)(Gremlin).adf" });
        const QUrl folder = QUrl::fromLocalFile(l.file("Games"));
        l.select(0);
        QVERIFY(l.drop(l.window.get(), { folder }));
        QTRY_COMPARE(l.stored().size(), 3);
        QCOMPARE(namesOf(l.stored()), (QStringList { "Start", "Turrican II", "Zool" }));
        l.otherLauncherSaves([](QList<Config>& configs) {
            configs[1].cmdLine += "--amiga_model=A1200 --kickstart_file=/k/kick31.rom ";
        });
        const QList<Config> edited = l.stored();

        QVERIFY(l.drop(l.window.get(), { folder }));
        QTRY_COMPARE(l.dialogs.errors.size(), 1);
        QCOMPARE(l.dialogs.errors.front().second,
            QString("Every game found is already in the list; nothing was added."));
        QCOMPARE(l.stored(), edited);
        QCOMPARE(l.shown(), edited);
    }

    // A drop that adds nothing saves nothing and says why; one that takes everything says
    // nothing.
    void collectionDropMessages_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("message");
        QTest::newRow("no disk image") << QStringList { "Extras/readme.txt" } << QStringList {}
                                       << "Tarvolin found no game to add";
        QTest::newRow("every game already listed")
            << QStringList { "Start.adf" } << QStringList {}
            << "Every game found is already in the list; nothing was added.";
        QTest::newRow("everything taken")
            << QStringList { "Zool Disk 1.adf", "Zool Disk 2.adf", "Lemmings.adf" }
            << QStringList { "Lemmings", "Zool" } << "";
    }
    void collectionDropMessages()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, added);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString games = makeCollection(dir, files);
        Launcher l(
            { "Start" }, { "uae -0 " + QDir::toNativeSeparators(games + "/Start.adf") + " " });
        l.select(0);
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(games) });
        QVERIFY(sendFileManagerDrop(l.window.get(), data).dropped);
        QTRY_VERIFY(!message.isEmpty() ? !l.dialogs.errors.isEmpty() : l.settings.syncs > 0);
        QCOMPARE(l.names(), QStringList { "Start" } + added);
        QCOMPARE(l.settings.syncs, added.isEmpty() ? 0 : 1);
        if (message.isEmpty()) {
            QVERIFY(l.dialogs.errors.isEmpty());
        } else {
            QCOMPARE(l.dialogs.errors.size(), 1);
            QVERIFY2(l.dialogs.errors.front().second.contains(message),
                qPrintable(l.dialogs.errors.front().second));
        }
    }

    // The walk of a large drop shows its progress; Cancel ends it, and nothing is found.
    void collectionWalkCanBeCancelled()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Enough that the walk is still on when the dialog comes; under Wine fewer do.
#ifdef Q_OS_WIN
        constexpr int kFolders = 3000;
#else
        constexpr int kFolders = 10000;
#endif
        for (int i = 0; i < kFolders; ++i)
            QVERIFY(QDir().mkpath(dir.filePath(QString("Games/%1").arg(i))));
        QWidget window;
        window.show();
        CollectionDrop walk({ QUrl::fromLocalFile(dir.filePath("Games")) }, &window, 0);
        QSignalSpy found(&walk, &CollectionDrop::found);
        QSignalSpy cancelled(&walk, &CollectionDrop::cancelled);
        walk.start();
        QProgressDialog* progress = nullptr;
        QTRY_VERIFY(
            (progress = window.findChild<QProgressDialog*>("dlgImport")) && progress->isVisible());
        QTRY_VERIFY(progress->labelText().contains("folders"));
        auto* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel);
        cancel->click();
        QCOMPARE(cancelled.size(), 1);
        QTest::qWait(50);
        QCOMPARE(found.size(), 0);
    }

    // The walk of one huge folder and the making of its games run beside the window: its event
    // loop is never held for more than 50 ms, and the games come whole.
    void largeImportNeverHoldsTheWindow()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString games = dir.filePath("Games");
        QVERIFY(QDir().mkpath(games));
#ifdef Q_OS_WIN
        // Under Wine each new file is slow: tens of thousands take minutes.
        constexpr int kGames = 1500;
#else
        constexpr int kGames = 15000;
#endif
        QStringList names;
        for (int i = 0; i < kGames; ++i) {
            for (int disk = 1; disk <= 2; ++disk)
                names << QString("Game-%1 (1990)(Disk %2 of 2).adf").arg(i).arg(disk);
        }
        QVERIFY(makeEmptyFiles(games, names));
        QWidget window;
        window.show();
        auto import = [](const CollectionFinds& finds) {
            return importCollection(finds, "fs-uae", "/opt/uae", {});
        };
        CollectionDrop walk({ QUrl::fromLocalFile(games) }, &window, 0, import);
        std::optional<CollectionImport> made;
        connect(&walk, &CollectionDrop::found, this,
            [&made](const CollectionFinds&, const CollectionImport& import) { made = import; });
        constexpr int kTickMs = 5;
        QTimer tick;
        tick.setInterval(kTickMs);
        QElapsedTimer sinceTick;
        qint64 longestHold = 0;
        connect(&tick, &QTimer::timeout, this,
            [&] { longestHold = std::max(longestHold, sinceTick.restart() - kTickMs); });
        QElapsedTimer clock;
        clock.start();
        sinceTick.start();
        tick.start();
        walk.start();
        QTRY_VERIFY_WITH_TIMEOUT(made.has_value(), 60000);
        tick.stop();
        qInfo("%d games of two disks in one folder: made in %lld ms, the window held at most "
              "%lld ms",
            kGames, clock.elapsed(), longestHold);
        QCOMPARE(made->configs.size(), kGames);
        QVERIFY2(longestHold <= 50, qPrintable(QString::number(longestHold)));
    }
};

QTEST_MAIN(TestLauncherHistory)
#include "tst_launcher_history.moc"
