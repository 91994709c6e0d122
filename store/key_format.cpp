#include "store/key_format.h"

#include <limits>

namespace tarvolin {

QString plainStr(int value)
{
    return QString::number(value);
}

QString signedStr(int value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

std::optional<qint16> toInt16(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // QString::toInt would also take a leading "+" and nothing else odd, but it accepts
    // digits of other scripts; the store holds ASCII digits only.
    qsizetype start = (trimmed.front() == u'-' || trimmed.front() == u'+') ? 1 : 0;
    if (start == trimmed.size())
        return std::nullopt;
    for (qsizetype i = start; i < trimmed.size(); ++i) {
        if (trimmed.at(i) < u'0' || trimmed.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint16>::min()
        || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(value);
}

} // namespace tarvolin
