#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

namespace tarvolin {

class ConfigListModel;

// A name as the filter compares it: in lower case, without accents and without punctuation,
// its words parted by single blanks. "Ölimperium!" gives "olimperium", "R-Type" gives "rtype".
QString filterFolded(const QString& name);
// The words of what the user typed, folded as names are; none for a query of blanks and
// punctuation.
QStringList filterWords(const QString& query);
// Whether a folded name holds every word anywhere; every name holds no words.
bool matchesFilter(const QString& foldedName, const QStringList& words);

// The configurations whose names hold every word of the filter, in the list's order.
class ConfigFilterModel final : public QSortFilterProxyModel {
public:
    explicit ConfigFilterModel(ConfigListModel& configs, QObject* parent = nullptr);

    // Shows the configurations that match query; an empty one shows them all.
    void setQuery(const QString& query);
    bool isFiltering() const { return !m_words.isEmpty(); }

    // The configuration's row in the whole list for a row shown, and back; -1 for none.
    int configRow(int shownRow) const;
    int shownRow(int configRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    ConfigListModel& m_configs;
    QStringList m_words;
};

} // namespace tarvolin
