#include "launcher/name_filter.h"

#include "launcher/config_list_model.h"

#include <algorithm>

namespace tarvolin {

namespace {

// Appends c folded: a letter or digit in lower case, without its accents (its decomposition's
// base), a ligature as its letters; a mark or punctuation is left out.
void appendFolded(QString& folded, QChar c)
{
    if (c.unicode() < 0x80) {
        // Nearly every name is ASCII: no table to look up.
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            folded += c;
        else if (c >= u'A' && c <= u'Z')
            folded += QChar(c.unicode() + (u'a' - u'A'));
        return;
    }
    if (c == u'\u00DF' || c == u'\u1E9E') { // ß and its capital are "ss", as "SS" is
        folded += QLatin1String("ss");
        return;
    }
    if (c.decompositionTag() != QChar::NoDecomposition) {
        for (const QChar part : c.decomposition())
            appendFolded(folded, part);
        return;
    }
    if (c.isLetterOrNumber())
        folded += c.toCaseFolded();
}

} // namespace

QString filterFolded(const QString& name)
{
    // An ASCII name, as nearly every one is, in one pass over a buffer of its own size: with
    // 32,767 names folded at the filter's first key, this is most of that key's time.
    const auto* chars = reinterpret_cast<const char16_t*>(name.utf16());
    if (std::all_of(chars, chars + name.size(), [](char16_t c) { return c < 0x80; })) {
        QString ascii(name.size(), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(ascii.data());
        qsizetype n = 0;
        bool blank = false;
        for (const char16_t* c = chars; c != chars + name.size(); ++c) {
            char16_t folded = *c;
            if (folded >= u'A' && folded <= u'Z')
                folded += u'a' - u'A';
            else if (folded == u' ' || (folded >= u'\t' && folded <= u'\r'))
                blank = n > 0;
            if ((folded >= u'a' && folded <= u'z') || (folded >= u'0' && folded <= u'9')) {
                if (blank)
                    out[n++] = u' ';
                blank = false;
                out[n++] = folded;
            }
        }
        ascii.truncate(n);
        return ascii;
    }
    QString folded;
    folded.reserve(name.size());
    bool blank = false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isSpace()) {
            blank = !folded.isEmpty();
            continue;
        }
        const qsizetype before = folded.size();
        if (blank)
            folded += QLatin1Char(' ');
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            // Beyond the first plane, compared as it stands.
            folded += c;
            folded += name.at(++i);
        } else {
            appendFolded(folded, c);
        }
        // Punctuation joins what stands around it: "R-Type" is found by "rtype" and "r-type".
        if (folded.size() == before + (blank ? 1 : 0))
            folded.truncate(before);
        else
            blank = false;
    }
    return folded;
}

QStringList filterWords(const QString& query)
{
    return filterFolded(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool matchesFilter(const QString& foldedName, const QStringList& words)
{
    return std::all_of(words.cbegin(), words.cend(),
        [&](const QString& word) { return foldedName.contains(word); });
}

ConfigFilterModel::ConfigFilterModel(ConfigListModel& configs, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_configs(configs)
{
    setSourceModel(&configs);
}

void ConfigFilterModel::setQuery(const QString& query)
{
    QStringList words = filterWords(query);
    if (words == m_words)
        return;
    // A reset, not Qt's row by row account of what the new filter hides: with thousands of
    // names that account costs more than building the list again.
    beginResetModel();
    m_words = std::move(words);
    endResetModel();
}

int ConfigFilterModel::configRow(int shownRow) const
{
    if (shownRow < 0)
        return -1;
    return mapToSource(index(shownRow, 0)).row();
}

int ConfigFilterModel::shownRow(int configRow) const
{
    if (configRow < 0)
        return -1;
    return mapFromSource(m_configs.index(configRow)).row();
}

bool ConfigFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return m_words.isEmpty() || matchesFilter(m_configs.filterKey(sourceRow), m_words);
}

} // namespace tarvolin
