#pragma once

#include "launcher/file_checks.h"
#include "launcher/list_commands.h"
#include "store/config.h"

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <optional>

namespace tarvolin {

// The launcher's configurations, a row each, shown by their names.
class ConfigListModel final : public QAbstractListModel {
public:
    explicit ConfigListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const QList<Config>& configs() const { return m_configs; }
    const Config& at(int row) const { return m_configs.at(row); }
    int count() const { return int(m_configs.size()); }
    // The name at row as the filter compares it (filterFolded), made when first asked for and
    // again only when the name changes, so that a key typed in the filter folds no name.
    const QString& filterKey(int row) const;

    // Rows whose command line names a file that is missing (missingFiles), or one on a disk that
    // does not answer, carry mark, and a description and a tooltip that say which. Looked at
    // beside the window only for the rows a view asks for, the rows it shows, and filled in as
    // the answers come; kept for each command line until recheckFiles().
    void setMissingFileMark(const QIcon& mark) { m_missingMark = mark; }
    // What the files of row's command line are, where known by now.
    std::optional<LineFiles> filesOf(int row) const;
    // Looks at every row's files again where a view asks for it: the user may have moved them.
    // A row keeps its mark until the new answer comes.
    void recheckFiles();

    // Makes edit on the list. Gives false, changing nothing, where it does not fit.
    bool apply(const ListEdit& edit);
    // Makes the list configs, telling the views only of the rows that changed, so that a
    // selection stays where its configuration stays.
    void setConfigs(const QList<Config>& configs);

private:
    // Replaces count rows from first with rows.
    void replaceRows(int first, int count, const QList<Config>& rows);

    QList<Config> m_configs;
    // Each row's filterKey, a null text where not made yet; empty until the filter is first used,
    // so that a start-up folds nothing.
    mutable QStringList m_filterKeys;
    void takeAnswers(const QList<FileAnswer>& answers);

    // What each command line asked for names, and whether that is still the answer since the
    // last recheckFiles(); lines asked for and not answered yet; the rows that showed with no
    // answer, to be drawn again once it comes.
    struct FilesMark {
        LineFiles files;
        bool current;
    };
    mutable QHash<QString, FilesMark> m_marks;
    mutable QSet<QString> m_asked;
    mutable QSet<int> m_waiting;
    // Which recheckFiles() an answer belongs to.
    int m_round = 0;
    mutable FileChecks m_checks;
    QIcon m_missingMark;
};

} // namespace tarvolin
