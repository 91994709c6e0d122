#pragma once

// A configuration's command line, held as its text or as its place in the settings file it
// was read from. At 32,767 configurations the command lines take ten times the memory of the
// names, and a user looks at one at a time: so those read from a file stay there until one is
// shown, started, edited, compared or saved.

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QIODevice>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <memory>
#include <variant>

namespace tarvolin {

// A settings file as it was read, kept open: a later save renames a new file over its name,
// and the bytes read here stay those that were read.
class ReadFile : public QSharedData {
public:
    explicit ReadFile(std::unique_ptr<QIODevice> device);
    // The bytes from offset on, length of them; fewer where the device has fewer.
    QByteArray bytes(qint64 offset, qsizetype length) const;

private:
    std::unique_ptr<QIODevice> m_device;
};

class CmdLine {
public:
    // No text: an index with no key.
    CmdLine() = default;
    CmdLine(const QString& text)
        : m_value(text)
    {
    }
    // The value whose bytes (after "=" to the line's end) stand at offset in file.
    CmdLine(QExplicitlySharedDataPointer<ReadFile> file, qint64 offset, qsizetype length)
        : m_value(Place { std::move(file), offset, length })
    {
    }

    QString text() const;
    bool isNull() const;
    // The same text: without reading the file where both are the same place in it.
    friend bool operator==(const CmdLine& a, const CmdLine& b);

private:
    struct Place {
        QExplicitlySharedDataPointer<ReadFile> file;
        qint64 offset = 0;
        qsizetype length = 0;
    };
    std::variant<QString, Place> m_value;
};

// By index, as ConfigStore::CmdLines holds them.
using CmdLineList = QList<CmdLine>;

QStringList texts(const CmdLineList& cmdLines);
CmdLineList cmdLineList(const QStringList& texts);

} // namespace tarvolin
