#include "launcher/config_list_model.h"

#include "launcher/name_filter.h"

namespace tarvolin {

int ConfigListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ConfigListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
        return m_configs.at(index.row()).name;
    return {};
}

const QString& ConfigListModel::filterKey(int row) const
{
    if (m_filterKeys.size() != m_configs.size())
        m_filterKeys = QStringList(m_configs.size());
    QString& key = m_filterKeys[row];
    if (key.isNull())
        key = filterFolded(m_configs.at(row).name);
    return key;
}

bool ConfigListModel::apply(const ListEdit& edit)
{
    if (!fits(m_configs, edit))
        return false;
    replaceRows(edit.first, int(edit.before.size()), edit.after);
    return true;
}

void ConfigListModel::setConfigs(const QList<Config>& configs)
{
    replaceRows(0, count(), configs);
}

void ConfigListModel::replaceRows(int first, int count, const QList<Config>& rows)
{
    if (m_configs.isEmpty() && !rows.isEmpty()) {
        // The list at start-up: shared with the store's, not copied.
        beginInsertRows({}, 0, int(rows.size()) - 1);
        m_configs = rows;
        m_filterKeys.clear();
        endInsertRows();
        return;
    }
    const int kept = std::min(count, int(rows.size()));
    int changedFrom = -1;
    int changedTo = -1;
    for (int i = 0; i < kept; ++i) {
        if (m_configs.at(first + i) == rows.at(i))
            continue;
        m_configs[first + i] = rows.at(i);
        if (!m_filterKeys.isEmpty())
            m_filterKeys[first + i] = QString();
        if (changedFrom < 0)
            changedFrom = first + i;
        changedTo = first + i;
    }
    if (rows.size() > kept) {
        const int from = first + kept;
        beginInsertRows({}, from, from + int(rows.size()) - kept - 1);
        if (from == m_configs.size())
            m_configs.append(rows.mid(kept));
        else
            m_configs = m_configs.mid(0, from) + rows.mid(kept) + m_configs.mid(from);
        if (!m_filterKeys.isEmpty())
            m_filterKeys.insert(from, rows.size() - kept, QString());
        endInsertRows();
    } else if (count > kept) {
        beginRemoveRows({}, first + kept, first + count - 1);
        m_configs.remove(first + kept, count - kept);
        if (!m_filterKeys.isEmpty())
            m_filterKeys.remove(first + kept, count - kept);
        endRemoveRows();
    }
    if (changedFrom >= 0)
        emit dataChanged(index(changedFrom), index(changedTo));
}

} // namespace tarvolin
