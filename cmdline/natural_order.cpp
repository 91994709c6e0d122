#include "cmdline/natural_order.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace tarvolin {

namespace {

QLocale userLocale()
{
    // Qt compares the C locale's texts by their code points, digits too: a system that names no
    // language gets the neutral order, which English uses.
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
}

} // namespace

NaturalOrder::NaturalOrder()
    : m_collator(userLocale())
{
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

std::vector<QCollatorSortKey> NaturalOrder::sortKeys(const QStringList& names) const
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString& name : names)
        keys.push_back(m_collator.sortKey(name));
    return keys;
}

bool NaturalOrder::beforeInDiskOrder(const QString& fileNameA, const QString& fileNameB) const
{
    const int byBase = compare(withoutExtension(fileNameA), withoutExtension(fileNameB));
    if (byBase != 0)
        return byBase < 0;
    return compare(fileNameA, fileNameB) < 0;
}

QList<int> naturalOrder(const QStringList& names)
{
    QList<int> indexes(names.size());
    std::iota(indexes.begin(), indexes.end(), 0);
#ifdef Q_OS_WIN
    // The system's sort keys (LCMapStringEx) need not follow the case and number options that
    // its comparison takes (under Wine they do not: "B" before "b", "Ölimperium" after
    // "Тетрис"), and the order must be the one isInNaturalOrder checks.
    const NaturalOrder order;
    std::stable_sort(indexes.begin(), indexes.end(),
        [&](int a, int b) { return order.compare(names.at(a), names.at(b)) < 0; });
#else
    // Each name's collation key made once is half the work of comparing names anew each time.
    const std::vector<QCollatorSortKey> keys = NaturalOrder().sortKeys(names);
    std::stable_sort(indexes.begin(), indexes.end(),
        [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
#endif
    return indexes;
}

bool isInNaturalOrder(const QStringList& names)
{
    const NaturalOrder order;
    return std::is_sorted(names.cbegin(), names.cend(), order);
}

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString withoutExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

QStringList inDiskOrder(QStringList paths)
{
    const NaturalOrder order;
    std::stable_sort(paths.begin(), paths.end(), [&](const QString& a, const QString& b) {
        return order.beforeInDiskOrder(fileNameOf(a), fileNameOf(b));
    });
    return paths;
}

} // namespace tarvolin
