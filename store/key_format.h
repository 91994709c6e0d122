#pragma once

// The stored keys' and count's number forms, which the stored data depends on exactly.

#include <QString>
#include <optional>

namespace tarvolin {

// Decimal digits, "-" in front of a negative number and no other sign: 3 -> "3", -1 -> "-1".
QString plainStr(int value);

// Like plainStr, but a number that is not negative gets one space where the sign would stand:
// 3 -> " 3". The settings keys are built with it, so stored data depends on the exact form.
QString signedStr(int value);

// A decimal number in the 16-bit signed range, optionally with a sign and surrounding spaces;
// nothing for anything else.
std::optional<qint16> toInt16(const QString& text);

} // namespace tarvolin
