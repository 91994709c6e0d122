// LoadConfigs and SaveConfigs on a real settings file against reading and writing the same
// bytes with a plain file, and the Copy and Sort by name commands on the largest list from key
// press (or menu item) to synced, and the filter's keys to the repainted list.

#include "app/dialogs.h"
#include "app/process_start.h"
#include "app/services.h"
#include "bench_util.h"
#include "launcher/launcher_window.h"
#include "launcher/name_filter.h"
#include "store/config_store.h"
#include "store/ini_file_store.h"
#include "widgets/list_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace tarvolin;
using namespace tarvolin::bench;

namespace {

// Loads the window's store and shows it with the focus, as the user meets it before a command.
void openActive(LauncherWindow& window)
{
    if (!window.Load())
        qFatal("load failed");
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qFatal("not active");
}

// The whole file as raw bytes, used to compare files exactly. A file that cannot be opened ends
// the program, so an empty result means that the file gave no bytes.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// Stands in for the user: each question is answered with Yes at once, so no timed command waits
// for a person. An error or report ends the program, so that a command that failed early is not
// counted as a fast one.
class NoDialogs final : public Dialogs {
public:
    int ask(QWidget*, const QString&, int, const QString&) override { return kAnswerYes; }
    void error(QWidget*, const QString&, const QString& text) override
    {
        qFatal("unexpected message: %s", qPrintable(text));
    }
    void report(QWidget*, const QString&, const QString& text, const QString&) override
    {
        qFatal("unexpected message: %s", qPrintable(text));
    }
};

// Each round times a load, a save to the same file, a plain read of that file and a plain write of
// the same bytes elsewhere. As the save goes back to path, each later round loads what the round
// before it saved.
void benchLoadSave(const QString& dir, int count)
{
    const QString path = dir + QStringLiteral("/store-%1.conf").arg(count);
    const QString plain = dir + QStringLiteral("/plain-%1.bin").arg(count);
    writeSampleStore(path, count);
    const QByteArray bytes = fileBytes(path);
    Sample load, read, save, write;
    for (int r = 0; r < runs(); ++r) {
        QElapsedTimer t;
        t.start();
        {
            // Making the store counts as part of the load, because any reading may happen in its
            // construction or only at first use. It is destroyed at the end of the block, after
            // the save's time was taken.
            IniFileStore settings(path);
            ConfigStore store(settings);
            QList<Config> configs;
            if (!store.LoadConfigs(configs) || configs.size() != count)
                qFatal("load failed");
            load.values.append(t.nsecsElapsed() / 1e6);

            // Restarts the clock for the save alone. The store is the one that has just loaded the
            // file, so the figure is for saving after a load, not for a store meeting the file for
            // the first time.
            t.start();
            if (!store.SaveConfigs(configs))
                qFatal("save failed");
            save.values.append(t.nsecsElapsed() / 1e6);
        }

        t.start();
        {
            QFile file(path);
            // Reads what the save above has just written, so a save that changed the file's length
            // already stops the round here. The content itself is compared once, after the last
            // round.
            if (!file.open(QIODevice::ReadOnly) || file.readAll().size() != bytes.size())
                qFatal("plain read failed");
        }
        read.values.append(t.nsecsElapsed() / 1e6);

        t.start();
        {
            // QSaveFile writes to a temporary file and commit() puts it in place of the target, so
            // the plain figure also includes the cost of replacing a file whole. commit() has to
            // be inside the timed block.
            QSaveFile file(plain);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
                || !file.commit())
                qFatal("plain write failed");
        }
        write.values.append(t.nsecsElapsed() / 1e6);
    }
    // The sample store must come back byte for byte after being loaded and saved in every round.
    // Otherwise the saves would have written something other than the plain writes they are
    // compared with.
    if (fileBytes(path) != bytes)
        qFatal("SaveConfigs changed the file's content");
    printFigure(QStringLiteral("LoadConfigs, %1 configurations").arg(count), load,
        QStringLiteral("plain read"), read, "ms");
    printFigure(QStringLiteral("SaveConfigs, %1 configurations").arg(count), save,
        QStringLiteral("plain write+sync"), write, "ms");
}

// The launcher on 32,766 configurations with the last selected and the Copy button focused;
// Space on a focused button presses it at once (Alt+C adds Qt's 100 ms press animation).
void benchCopy(const QString& dir)
{
    // One below the limit leaves room for exactly one copy: 32,766 configurations become 32,767.
    const int count = kMaxConfigs - 1;
    const QString master = dir + QStringLiteral("/copy-master.conf");
    const QString path = dir + QStringLiteral("/copy.conf");
    writeSampleStore(master, count);
    const QByteArray bytes = fileBytes(master);
    NoDialogs dialogs;
    NativeProcessStarter starter(dir);
    const Services services { starter, dialogs, ScreenMetrics::primary(), dir };
    Sample copy, write;
    for (int r = 0; r < runs(); ++r) {
        // QFile::copy does not overwrite an existing file, so the old one has to go first.
        // Otherwise the second round would start from the 32,767 configurations the first one
        // left, with no room for another.
        QFile::remove(path);
        QFile::copy(master, path);
        IniFileStore settings(path);
        ConfigStore store(settings);
        LauncherWindow window(store, services);
        if (!window.Load())
            qFatal("load failed");
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("not shown");
        auto* list = window.findChild<ListBox*>(QStringLiteral("lstConfigs"));
        auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdCopy"));
        list->setListIndex(count - 1);
        button->setFocus();
        // Handles the events left by the selection and the focus change now, so that they do not
        // count towards the key's time.
        QApplication::processEvents();

        QElapsedTimer t;
        t.start();
        // keyClick delivers the press and the release before it returns, so all that the button's
        // handler does directly is inside the measured time.
        QTest::keyClick(button, Qt::Key_Space);
        copy.values.append(t.nsecsElapsed() / 1e6);
        if (list->count() != count + 1)
            qFatal("Copy did nothing");

        t.start();
        {
            QSaveFile file(dir + QStringLiteral("/copy-plain.bin"));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
                || !file.commit())
                qFatal("plain write failed");
        }
        write.values.append(t.nsecsElapsed() / 1e6);
    }
    // Looks at the file of the last round only. The check in the loop sees just the list in the
    // window; this one shows that the new count reached the disk.
    const QByteArray after = fileBytes(path);
    if (!after.contains("Anzahl=32767"))
        qFatal("the copy was not stored");
    printFigure(QStringLiteral("Copy on %1, key to synced").arg(count), copy,
        QStringLiteral("plain write+sync"), write, "ms");
}

// The launcher on 32,767 configurations in shuffled order, the one in the middle selected:
// "Sort by name" from its menu item to the synced file, then its undo from Ctrl+Z to synced.
void benchSort(const QString& dir)
{
    const int count = kMaxConfigs;
    const QString master = dir + QStringLiteral("/sort-master.conf");
    const QString path = dir + QStringLiteral("/sort.conf");
    {
        // The block ends the store that wrote the master before its bytes are read below. Those
        // bytes serve twice: as the content of the plain write and as what the undo must restore.
        QFile::remove(master);
        auto settings = std::make_unique<IniFileStore>(master);
        ConfigStore store(*settings);
        QList<int> shuffled(count);
        for (int i = 0; i < count; ++i)
            shuffled[i] = i;
        // The fixed seed gives the same shuffled order at each start with the same standard
        // library, so that figures from separate runs are for the same work.
        std::shuffle(shuffled.begin(), shuffled.end(), QRandomGenerator(15));
        QList<Config> configs;
        // The name and the command line take the same number, so each configuration stays a
        // matching pair at its shuffled place.
        for (int i = 0; i < count; ++i)
            configs.append({ sampleName(shuffled[i]), sampleCmdLine(shuffled[i]) });
        if (!store.SaveConfigs(configs))
            qFatal("cannot write the store");
    }
    const QByteArray bytes = fileBytes(master);
    NoDialogs dialogs;
    NativeProcessStarter starter(dir);
    const Services services { starter, dialogs, ScreenMetrics::primary(), dir };
    Sample sort, undo, write;
    for (int r = 0; r < runs(); ++r) {
        QFile::remove(path);
        QFile::copy(master, path);
        auto settings = std::make_unique<IniFileStore>(path);
        ConfigStore store(*settings);
        LauncherWindow window(store, services);
        openActive(window);
        auto* list = window.findChild<ListBox*>(QStringLiteral("lstConfigs"));
        list->setListIndex(count / 2);
        list->setFocus();
        QApplication::processEvents();

        QElapsedTimer t;
        t.start();
        window.sortByName(); // what the menu item calls
        sort.values.append(t.nsecsElapsed() / 1e6);
        // Checks the two ends of the list: number 0 must now be first and number 32,766 last. This
        // runs after the time was taken, as does the handling of the events the sort left behind.
        if (list->text(0) != sampleName(0) || list->text(count - 1) != sampleName(count - 1))
            qFatal("Sort by name did not sort");
        QApplication::processEvents();

        t.start();
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
        undo.values.append(t.nsecsElapsed() / 1e6);
        // Comparing the file, not the list, shows that the undo was saved by the time keyClick
        // returned, and that it restored the shuffled order exactly.
        if (fileBytes(path) != bytes)
            qFatal("the undone sort did not give the file back");

        t.start();
        {
            QSaveFile file(dir + QStringLiteral("/sort-plain.bin"));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
                || !file.commit())
                qFatal("plain write failed");
        }
        write.values.append(t.nsecsElapsed() / 1e6);
    }
    printFigure(QStringLiteral("Sort by name on %1, item to synced").arg(count), sort,
        QStringLiteral("plain write+sync"), write, "ms");
    printFigure(QStringLiteral("Its undo, Ctrl+Z to synced"), undo,
        QStringLiteral("plain write+sync"), write, "ms");
}

// Counts the paints of the list's rows, so that a key is timed until the list shows its result.
class PaintCount final : public QObject {
public:
    int paints = 0;
    // Returning false lets the event go on to the list, which then really paints. The count rises
    // before that painting, but benchFilter looks at it only after event handling has returned,
    // when the painting is done.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The launcher on count configurations, the filter opened with Ctrl+F: each key of a query typed
// into it, from the key press to the repainted list. The first key folds every name once; the
// later ones only compare.
void benchFilter(const QString& dir, int count)
{
    const QString path = dir + QStringLiteral("/filter-%1.conf").arg(count);
    writeSampleStore(path, count);
    NoDialogs dialogs;
    NativeProcessStarter starter(dir);
    const Services services { starter, dialogs, ScreenMetrics::primary(), dir };
    // Twelve keys: in each round the first gives one value to first, the blank gives none, and the
    // other ten go to later.
    const QString query = QStringLiteral("whdload 3276");
    Sample first, later;
    for (int r = 0; r < runs(); ++r) {
        IniFileStore settings(path);
        ConfigStore store(settings);
        LauncherWindow window(store, services);
        openActive(window);
        auto* list = window.findChild<ListBox*>(QStringLiteral("lstConfigs"));
        auto* box = window.findChild<QLineEdit*>(QStringLiteral("txtFilter"));
        PaintCount painted;
        // The rows are painted on the viewport, so a filter on the list itself would not see those
        // paint events. painted is declared after window and so is destroyed first; Qt then drops
        // it from the viewport's filters.
        list->viewport()->installEventFilter(&painted);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
        QApplication::processEvents();
        for (qsizetype k = 0; k < query.size(); ++k) {
            // Reset before the key is sent, so that a paint made during keyClick counts as well.
            painted.paints = 0;
            QElapsedTimer t;
            t.start();
            QTest::keyClick(box, query.at(k).toLatin1());
            // A key that leaves the words as they were (the blank after one) changes nothing
            // to paint.
            const bool changes = filterWords(query.left(k + 1)) != filterWords(query.left(k));
            // Runs the event loop until a paint was seen. The limit of 1000 turns keeps a list
            // that never repaints from hanging the benchmark; the check below then ends it with
            // the key's position.
            for (int turn = 0; changes && painted.paints == 0 && turn < 1000; ++turn)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!changes)
                continue;
            (k == 0 ? first : later).values.append(t.nsecsElapsed() / 1e6);
            if (painted.paints == 0)
                qFatal("the list was not repainted after key %d", int(k));
        }
        int expected = 0;
        // Counts the numbers whose digits contain 3276. Below 32,767 there are ten: 3276, 13276,
        // 23276 and 32760 to 32766. Below 1,000 there is none, so the list must then be empty.
        for (int i = 0; i < count; ++i)
            expected += QString::number(i).contains(QStringLiteral("3276"));
        if (list->count() != expected)
            qFatal("the filter shows %d configurations, not %d", list->count(), expected);
    }
    printAbsolute(QStringLiteral("Filter on %1, first key to repainted").arg(count), first, "ms");
    printAbsolute(QStringLiteral("Filter on %1, later keys to repainted").arg(count), later, "ms");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QStringList args = app.arguments();
    const bool copyOnly = args.contains(QStringLiteral("--copy"));
    const bool storeOnly = args.contains(QStringLiteral("--store"));
    const bool sortOnly = args.contains(QStringLiteral("--sort"));
    // Handled first and returns, so the other options have no effect beside it.
    if (args.contains(QStringLiteral("--filter"))) {
        for (int count : { 1000, int(kMaxConfigs) })
            benchFilter(dir.path(), count);
        return 0;
    }
    // Each of the other three options switches off the parts that are not its own: --copy leaves
    // only benchCopy, and --copy with --sort leaves nothing to run. With no option all four parts
    // run.
    if (!copyOnly && !sortOnly) {
        for (int count : { 10, 1000, int(kMaxConfigs) })
            benchLoadSave(dir.path(), count);
    }
    if (!storeOnly && !sortOnly)
        benchCopy(dir.path());
    if (!storeOnly && !copyOnly)
        benchSort(dir.path());
    if (!storeOnly && !copyOnly && !sortOnly) {
        for (int count : { 1000, int(kMaxConfigs) })
            benchFilter(dir.path(), count);
    }
    return 0;
}
