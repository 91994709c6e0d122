#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvolin {

// The names of the files a zip archive holds, as its central directory lists them (folders,
// which end in "/", left out), or nothing when the file is no zip that can be read. Only the
// directory at the archive's end is read, never the files it holds.
std::optional<QStringList> zipFileNames(const QString& path);

} // namespace tarvolin
