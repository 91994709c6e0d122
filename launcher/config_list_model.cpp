/*
 * Serves the launcher's configurations to Qt views and marks the rows whose files are missing or
 * do not answer. A view's data() call leads to filesOf(), which puts the row's command line to the
 * file checks and notes the row as waiting; takeAnswers() later stores the answer and announces
 * the waiting rows, so that the view asks again and finds it. Edits and whole new lists both end
 * in replaceRows(), which keeps the filter keys in step with the rows.
 */
#include "launcher/config_list_model.h"

#include "cmdline/named_files.h"
#include "launcher/name_filter.h"

#include <QCoreApplication>
#include <algorithm>

namespace tarvolin {

namespace {

// How long a row's file may take before the row is marked as on a disk that does not answer.
constexpr int kFileAnswerMs = 500;

} // namespace

ConfigListModel::ConfigListModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_checks([this](const QList<FileAnswer>& answers) { takeAnswers(answers); }, kFileAnswerMs)
{
}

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
    if (role != Qt::DecorationRole && role != Qt::AccessibleDescriptionRole
        && role != Qt::ToolTipRole)
        return {};
    const std::optional<LineFiles> files = filesOf(index.row());
    if (!files || *files == LineFiles::There)
        return {};
    if (role == Qt::DecorationRole)
        return m_missingMark;
    return *files == LineFiles::Missing
        ? QCoreApplication::translate("ConfigListModel", "A file its command line names is missing")
        : QCoreApplication::translate(
            "ConfigListModel", "A disk its command line names does not answer");
}

const QString& ConfigListModel::filterKey(int row) const
{
    // A size that differs means the keys are not in use yet; one null text per row then marks it
    // as still to be folded.
    if (m_filterKeys.size() != m_configs.size())
        m_filterKeys = QStringList(m_configs.size());
    QString& key = m_filterKeys[row];
    if (key.isNull())
        key = filterFolded(m_configs.at(row).name);
    return key;
}

std::optional<LineFiles> ConfigListModel::filesOf(int row) const
{
    const QString& line = m_configs.at(row).cmdLine;
    if (line.isEmpty())
        return LineFiles::There;
    const auto mark = m_marks.constFind(line);
    const bool known = mark != m_marks.cend();
    if (known && mark->current)
        return mark->files;
    if (!m_asked.contains(line)) {
        m_asked.insert(line);
        m_checks.ask(line, m_round);
    }
    // Noted even where another row with the same line has already asked, since each waiting row
    // has to be drawn again.
    m_waiting.insert(row);
    return known ? std::optional(mark->files) : std::nullopt;
}

void ConfigListModel::takeAnswers(const QList<FileAnswer>& answers)
{
    for (const FileAnswer& answer : answers) {
        // An older tag must not take the line out of m_asked: a question of the present round may
        // still be out for it.
        const bool current = answer.tag == m_round;
        if (current)
            m_asked.remove(answer.line);
        FilesMark& mark = m_marks[answer.line];
        // A late answer from before a recheck still shows until the new one comes.
        if (current || !mark.current)
            mark = { answer.files, current };
    }
    if (m_waiting.isEmpty())
        return;
    const auto [low, high] = std::minmax_element(m_waiting.cbegin(), m_waiting.cend());
    const int first = *low;
    // One range covers the waiting rows and those between them: rows 3 and 9 give 3 to 9, cut to 3
    // to 6 if only 7 rows are left.
    const int last = std::min(*high, count() - 1);
    m_waiting.clear();
    if (first <= last)
        emit dataChanged(index(first), index(last),
            { Qt::DecorationRole, Qt::AccessibleDescriptionRole, Qt::ToolTipRole });
}

void ConfigListModel::recheckFiles()
{
    if (m_marks.isEmpty() || m_configs.isEmpty())
        return;
    ++m_round;
    // Emptied so that lines still out are asked again under the new round, whose tag alone makes
    // an answer current.
    m_asked.clear();
    for (FilesMark& mark : m_marks)
        mark.current = false;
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
        endInsertRows();
        return;
    }
    // The first kept rows are overwritten where they differ, and the rest inserted or removed
    // behind them. Replacing 3 rows from row 2 with 5 compares rows 2 to 4 and inserts 5 and 6;
    // replacing 5 with 3 removes rows 5 and 6.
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
    // Sent last, yet the numbers still hold: the changed rows lie before the place where rows came
    // or went.
    if (changedFrom >= 0)
        emit dataChanged(index(changedFrom), index(changedTo));
}

} // namespace tarvolin
