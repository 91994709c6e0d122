#include "launcher/config_list_model.h"

#include "cmdline/named_files.h"
#include "launcher/name_filter.h"

#include <QCoreApplication>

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
    if (role == Qt::DecorationRole && namesMissingFiles(index.row()))
        return m_missingMark;
    if (role == Qt::AccessibleDescriptionRole && namesMissingFiles(index.row()))
        return QCoreApplication::translate(
            "ConfigListModel", "A file its command line names is missing");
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

bool ConfigListModel::namesMissingFiles(int row) const
{
    if (m_files.size() != m_configs.size())
        m_files = QList<Files>(m_configs.size(), Files::Unknown);
    Files& files = m_files[row];
    if (files == Files::Unknown)
        files = missingFiles(m_configs.at(row).cmdLine).isEmpty() ? Files::There : Files::Missing;
    return files == Files::Missing;
}

void ConfigListModel::recheckFiles()
{
    if (m_files.isEmpty() || m_configs.isEmpty())
        return;
    m_files.fill(Files::Unknown);
    emit dataChanged(index(0), index(count() - 1), { Qt::DecorationRole });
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
        m_files.clear();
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
        if (!m_files.isEmpty())
            m_files[first + i] = Files::Unknown;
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
        if (!m_files.isEmpty())
            m_files.insert(from, rows.size() - kept, Files::Unknown);
        endInsertRows();
    } else if (count > kept) {
        beginRemoveRows({}, first + kept, first + count - 1);
        m_configs.remove(first + kept, count - kept);
        if (!m_filterKeys.isEmpty())
            m_filterKeys.remove(first + kept, count - kept);
        if (!m_files.isEmpty())
            m_files.remove(first + kept, count - kept);
        endRemoveRows();
    }
    if (changedFrom >= 0)
        emit dataChanged(index(changedFrom), index(changedTo));
}

} // namespace tarvolin
