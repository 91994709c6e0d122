#pragma once

// Programs for the tests to start or find: small shell scripts in a temporary folder.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tarvolin::testing {

// An executable shell script at path that runs body; gives the path.
inline QString writeScript(const QString& path, const QByteArray& body = {})
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\n" + body) < 0)
        qFatal("cannot write %s", qPrintable(path));
    script.close();
    if (!script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qFatal("cannot make %s executable", qPrintable(path));
    return path;
}

inline QString writeScript(
    const QTemporaryDir& dir, const QString& name, const QByteArray& body = {})
{
    return writeScript(dir.filePath(name), body);
}

// A script that writes each of its arguments on a line of its own into "mark" beside it.
inline QString writeRecorder(const QString& path)
{
    return writeScript(
        path, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/mark\"\n");
}

inline QString writeRecorder(const QTemporaryDir& dir, const QString& name)
{
    return writeRecorder(dir.filePath(name));
}

// The arguments a recorder in folder was started with, one a line.
inline QStringList recordedArguments(const QString& folder)
{
    QFile mark(folder + QStringLiteral("/mark"));
    if (!mark.open(QIODevice::ReadOnly))
        return { QStringLiteral("<no mark>") };
    return QString::fromUtf8(mark.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace tarvolin::testing
