// What a file manager's drop on the launcher adds: disk images as one configuration, a
// collection of games as one each.

#include "app/bounded_answer.h"
#include "app/dialogs.h"
#include "launcher/collection_drop.h"
#include "launcher/disk_set.h"
#include "launcher/launcher_window.h"
#include "store/config_store.h"
#include "widgets/file_drops.h"
#include "widgets/list_box.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

namespace tarvolin {

namespace {

// Names in a message: the first few, then how many more, so that a drop of a whole folder
// still gives a box that fits on the screen.
QString nameList(const QStringList& names)
{
    constexpr int kShown = 10;
    QString text = names.mid(0, kShown).join(QLatin1Char('\n'));
    if (names.size() > kShown)
        text += QCoreApplication::translate("LauncherDrops", "\nand %1 more")
                    .arg(names.size() - kShown);
    return text;
}

// A drop's checks look at the files, which a mount that does not answer would hold for good.
constexpr int kDropMs = 1000;

// The configurations added, by name when they are few enough to read at a glance.
QString addedText(const QList<Config>& added)
{
    constexpr int kNamed = 10;
    if (added.size() == 1) {
        return QCoreApplication::translate("LauncherDrops", "Tarvolin added one configuration: %1.")
            .arg(added.front().name);
    }
    QString text = QCoreApplication::translate("LauncherDrops", "Tarvolin added %1 configurations")
                       .arg(added.size());
    if (added.size() > kNamed)
        return text + u'.';
    QStringList names;
    for (const Config& config : added)
        names.append(config.name);
    return text + QStringLiteral(":\n\n") + names.join(u'\n');
}

bool fsUaeOnPath()
{
    return !QStandardPaths::findExecutable(QStringLiteral("fs-uae")).isEmpty();
}

bool hasLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

void LauncherWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (hasLocalFile(event->mimeData()))
        takeAsCopy(event);
}

void LauncherWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (hasLocalFile(event->mimeData()))
        takeAsCopy(event);
}

void LauncherWindow::dropEvent(QDropEvent* event)
{
    if (!hasLocalFile(event->mimeData()) || !takeAsCopy(event))
        return;
    const QList<QUrl> urls = event->mimeData()->urls();
    // The drop comes from another program's window; the message and the new configuration are
    // to be seen at once.
    activateWindow();
    const std::optional<bool> collection
        = answerWithin<bool>(kDropMs, [urls] { return isCollectionDrop(urls); });
    if (!collection) {
        tellNoAnswer();
        return;
    }
    if (!*collection) {
        addDiskSet(urls);
        return;
    }
    if (m_collectionDrop)
        return; // one collection at a time
    upToDate();
    QStringList listed;
    for (const Config& config : configs())
        listed.append(config.cmdLine);
    auto import = [program = dropProgram(), folder = m_services.programFolder,
                      listed = std::move(listed)](const CollectionFinds& finds) {
        return importCollection(finds, program, folder, listed);
    };
    m_collectionDrop = new CollectionDrop(urls, this, 500, std::move(import));
    connect(m_collectionDrop, &CollectionDrop::found, this,
        [this](const CollectionFinds&, const CollectionImport& import) {
            m_collectionDrop->deleteLater();
            addCollection(import);
        });
    connect(m_collectionDrop, &CollectionDrop::cancelled, m_collectionDrop, &QObject::deleteLater);
    m_collectionDrop->start();
}

QString LauncherWindow::dropProgram() const
{
    const int selected = selectedRow();
    return diskSetProgram(selected >= 0 ? configs().at(selected).cmdLine : QString(),
        answerWithin<bool>(kDropMs, fsUaeOnPath).value_or(false));
}

void LauncherWindow::tellAfterTheDrop(const QString& text)
{
    // After the drop has been answered: a modal box inside it would hold up the file manager
    // the drop came from until OK.
    QTimer::singleShot(0, this, [this, text] { m_services.dialogs.error(this, tr(kTitle), text); });
}

void LauncherWindow::tellNoAnswer()
{
    tellAfterTheDrop(tr("Nothing was added: a disk that the dropped files are on does not "
                        "answer."));
}

void LauncherWindow::addCollection(CollectionImport import)
{
    showWholeList();
    upToDate();
    // Another launcher may have added some of the games while the walk ran.
    // Only lines the import did not see need reading; a game of their disks is listed now.
    QSet<QString> listed;
    for (const Config& config : configs()) {
        if (!import.comparedLines.contains(config.cmdLine)) {
            if (QString files = fileSetKey(config.cmdLine); !files.isEmpty())
                listed.insert(std::move(files));
        }
    }
    QList<Config> toAdd;
    for (qsizetype i = 0; i < import.configs.size(); ++i) {
        if (listed.contains(import.fileSets.at(i)))
            ++import.alreadyListed;
        else
            toAdd.append(import.configs.at(i));
    }
    const qsizetype room = kMaxConfigs - configs().size();
    for (qsizetype i = room; i < toAdd.size(); ++i)
        import.leftOut.append(toAdd.at(i).name + tr(": the list is full"));
    const QList<Config> added = toAdd.mid(0, room);
    m_session.append(tr("Add collection"), added, selectedRow());
    // The new configurations are in the list; the message says what of the drop is not.
    QStringList notes;
    if (added.isEmpty() && !toAdd.isEmpty()) {
        notes << tr("The list already holds %1 configurations, the most Tarvolin can "
                    "keep; nothing was added.")
                     .arg(kMaxConfigs);
    } else if (added.isEmpty() && import.alreadyListed > 0) {
        notes << tr("Every game found is already in the list; nothing was added.");
    } else if (added.isEmpty()) {
        notes << tr("Tarvolin found no game to add: it takes floppy disk images "
                    "(%1, and a .zip of one), hard drives (.hdf, a folder that boots) and "
                    "FS-UAE configuration files (.fs-uae).")
                     .arg(floppyImageKinds());
    } else if (!import.leftOut.isEmpty() || import.alreadyListed > 0) {
        notes << addedText(added);
        if (import.alreadyListed > 0) {
            notes << tr("Already in the list, and not added again: %1 of the games "
                        "found.")
                         .arg(import.alreadyListed);
        }
    }
    if (notes.isEmpty())
        return;
    if (!import.leftOut.isEmpty()) {
        notes << (import.leftOut.size() == 1
                ? tr("One file was left out; the details say which and why.")
                : tr("%1 files were left out; the details list each with why.")
                      .arg(import.leftOut.size()));
    }
    m_services.dialogs.report(
        this, tr(kTitle), notes.join(QStringLiteral("\n\n")), import.leftOut.join(u'\n'));
}

void LauncherWindow::addDiskSet(const QList<QUrl>& urls)
{
    showWholeList();
    upToDate();
    const int selected = selectedRow();
    const QString line = selected >= 0 ? configs().at(selected).cmdLine : QString();
    const std::optional<DiskSetDrop> asked
        = answerWithin<DiskSetDrop>(kDropMs, [urls, line, folder = m_services.programFolder] {
              return diskSetFromDrop(urls, diskSetProgram(line, fsUaeOnPath()), folder);
          });
    if (!asked) {
        tellNoAnswer();
        return;
    }
    const DiskSetDrop& drop = *asked;
    const QString kinds = floppyImageKinds();
    const auto tellAfterDrop = [this](const QString& text) { tellAfterTheDrop(text); };
    if (drop.isEmpty()) {
        tellAfterDrop(tr("Tarvolin makes a configuration only from floppy disk images (%1). "
                         "Nothing was added; not taken:\n\n%2")
                          .arg(kinds, nameList(drop.refused + drop.unusable)));
        return;
    }
    if (!m_session.append(tr("Add disks"), { drop.config }, selected)) {
        tellAfterDrop(listFullText(tr("adding the disks as another")));
        return;
    }
    // The new configuration is in the list; the message says what of the drop is not in it.
    QStringList notes;
    if (!drop.leftOut.isEmpty()) {
        notes << tr("Tarvolin added \"%1\" with its first %2 disks, as many as "
                    "the line's emulator takes, and left out:\n\n%3")
                     .arg(drop.config.name, QString::number(drop.disks.size()),
                         nameList(drop.leftOut));
    } else if (!drop.refused.isEmpty() || !drop.unusable.isEmpty()) {
        notes << tr("Tarvolin added \"%1\" with %2.")
                     .arg(drop.config.name,
                         drop.disks.size() == 1 ? tr("its disk")
                                                : tr("its %1 disks").arg(drop.disks.size()));
    }
    if (!drop.refused.isEmpty()) {
        notes << tr("Not taken, as they are no floppy disk images (%1):\n\n%2")
                     .arg(kinds, nameList(drop.refused));
    }
    if (!drop.unusable.isEmpty())
        notes << tr("Not taken, as they are no files here:\n\n%1").arg(nameList(drop.unusable));
    if (!notes.isEmpty())
        tellAfterDrop(notes.join(QStringLiteral("\n\n")));
}

} // namespace tarvolin
