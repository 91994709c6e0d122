#pragma once

// Programs for the tests to start or find, in a temporary folder: copies of the recorder
// (tests/recorder.cpp, a program of ours for every platform) and, for Unix-only cases, small
// shell scripts.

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

// A copy of the recorder at path (on Windows with ".exe" added, as programs are found there);
// gives the path. It writes its arguments into "mark" beside it, and what it was started in
// into "mark.state", then does what "then" beside it says.
inline QString writeRecorder(QString path)
{
#ifdef Q_OS_WIN
    if (!path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        path += QStringLiteral(".exe");
#endif
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(TARVOLIN_RECORDER), path))
        qFatal("cannot copy the recorder to %s", qPrintable(path));
    return path;
}

inline QString writeRecorder(const QTemporaryDir& dir, const QString& name)
{
    return writeRecorder(dir.filePath(name));
}

// What the recorders in folder do once they have written their marks: "out TEXT", "err TEXT",
// "sleep MILLISECONDS", "exit STATUS" (and on Unix "signal NUMBER") lines.
inline void recorderThen(const QString& folder, const QByteArray& steps)
{
    QFile then(folder + QStringLiteral("/then"));
    if (!then.open(QIODevice::WriteOnly) || then.write(steps) != steps.size())
        qFatal("cannot write %s", qPrintable(then.fileName()));
}

// What a recorder in folder was started in: "folder" (its working folder) and "show" (the
// window state it was asked for: a number on Windows, else "default").
inline QString recordedState(const QString& folder, const QString& what)
{
    QFile state(folder + QStringLiteral("/mark.state"));
    if (!state.open(QIODevice::ReadOnly))
        return QStringLiteral("<no mark>");
    const QString prefix = what + u'=';
    for (const QString& line : QString::fromUtf8(state.readAll()).split(u'\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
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
