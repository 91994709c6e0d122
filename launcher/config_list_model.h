#pragma once

#include "launcher/list_commands.h"
#include "store/config.h"

#include <QAbstractListModel>
#include <QIcon>

namespace tarvolin {

// The launcher's configurations, a row each, shown by their names.
class ConfigListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const QList<Config>& configs() const { return m_configs; }
    const Config& at(int row) const { return m_configs.at(row); }
    int count() const { return int(m_configs.size()); }
    // The name at row as the filter compares it (filterFolded), made when first asked for and
    // again only when the name changes, so that a key typed in the filter folds no name.
    const QString& filterKey(int row) const;

    // Rows whose command line names a file that is missing (missingFiles) carry mark, and a
    // description that says so. Looked at only for the rows a view asks for, the rows it shows,
    // and kept until recheckFiles() or a change of the row.
    void setMissingFileMark(const QIcon& mark) { m_missingMark = mark; }
    bool namesMissingFiles(int row) const;
    // Looks at every row's files again where a view asks for it: the user may have moved them.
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
    // Each row's namesMissingFiles: unknown, no, yes; empty until a row is first looked at.
    enum class Files : char { Unknown, There, Missing };
    mutable QList<Files> m_files;
    QIcon m_missingMark;
};

} // namespace tarvolin
