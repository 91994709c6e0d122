#include "cmdline/natural_order.h"

#include <QFileInfo>
#include <algorithm>

namespace tarvolin {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

char16_t folded(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    return QChar(c).toCaseFolded().unicode();
}

template <typename Fold> int compare(QStringView a, QStringView b, Fold fold)
{
    qsizetype i = 0;
    qsizetype j = 0;
    const qsizetype m = a.size();
    const qsizetype n = b.size();
    while (i < m && j < n) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[j].unicode();
        if (isDigit(x) && isDigit(y)) {
            // Values of any length: the one with more digits after its leading zeros is larger,
            // else the first digit that differs decides.
            while (i < m && a[i] == u'0')
                ++i;
            while (j < n && b[j] == u'0')
                ++j;
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < m && isDigit(a[ei].unicode()))
                ++ei;
            while (ej < n && isDigit(b[ej].unicode()))
                ++ej;
            if (ei - i != ej - j)
                return ei - i < ej - j ? -1 : 1;
            for (; i < ei; ++i, ++j) {
                if (a[i] != b[j])
                    return a[i].unicode() < b[j].unicode() ? -1 : 1;
            }
            continue;
        }
        const char16_t fx = fold(x);
        const char16_t fy = fold(y);
        if (fx != fy)
            return fx < fy ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < m)
        return 1;
    if (j < n)
        return -1;
    return 0;
}

} // namespace

QString withoutExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

int naturalCompare(QStringView a, QStringView b)
{
    return compare(a, b, folded);
}

int naturalCompareFolded(QStringView a, QStringView b)
{
    return compare(a, b, [](char16_t c) { return c; });
}

QString naturalKey(const QString& name)
{
    QString key = name;
    for (QChar& c : key)
        c = QChar(folded(c.unicode()));
    return key;
}

bool beforeInDiskOrder(const QString& fileNameA, const QString& fileNameB)
{
    const int byBase = naturalCompare(withoutExtension(fileNameA), withoutExtension(fileNameB));
    if (byBase != 0)
        return byBase < 0;
    return naturalCompare(fileNameA, fileNameB) < 0;
}

QStringList inDiskOrder(QStringList paths)
{
    std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return beforeInDiskOrder(QFileInfo(a).fileName(), QFileInfo(b).fileName());
    });
    return paths;
}

} // namespace tarvolin
