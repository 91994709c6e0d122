#pragma once

#include <QString>
#include <QStringList>

namespace tarvolin::testing {

// Makes an empty file of each name in folder; false when one cannot be made.
bool makeEmptyFiles(const QString& folder, const QStringList& names);

} // namespace tarvolin::testing
