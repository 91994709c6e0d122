#pragma once

#include "launcher/list_commands.h"
#include "store/config.h"

#include <QAbstractListModel>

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

    // Makes edit on the list. Gives false, changing nothing, where it does not fit.
    bool apply(const ListEdit& edit);
    // Makes the list configs, telling the views only of the rows that changed, so that a
    // selection stays where its configuration stays.
    void setConfigs(const QList<Config>& configs);

private:
    // Replaces count rows from first with rows.
    void replaceRows(int first, int count, const QList<Config>& rows);

    QList<Config> m_configs;
};

} // namespace tarvolin
