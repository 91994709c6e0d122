#pragma once

// The section [launcher] of the settings file: the launcher's own values beside the
// configurations, found and replaced in the file's bytes, so that every other line of the file
// stays byte for byte as it stands.

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>

namespace tarvolin {

// The keys and values of [launcher] in file, read as QSettings reads them; a key kept twice
// counts with its last value.
QMap<QString, QString> launcherState(QByteArrayView file);

// file with the section [launcher] holding values alone, written as QSettings writes them, in
// the place of the section's first part (its later parts dropped), or at the end where the file
// has none. Keys that are not plain names (letters, digits, "_") are left out.
QByteArray withLauncherState(QByteArrayView file, const QMap<QString, QString>& values);

} // namespace tarvolin
