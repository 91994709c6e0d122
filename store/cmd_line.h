#pragma once

// A configuration's command line, held as its text or as its place in the settings file it
// was read from. At 32,767 configurations the command lines take ten times the memory of the
// names, and a user looks at one at a time: so those read from a file stay there until one is
// shown, started, edited, compared or saved.

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <memory>

namespace tarvolin {

// Where command lines come from: a file read earlier, or a text held in memory.
class TextSource : public QSharedData {
public:
    virtual ~TextSource() = default;
    virtual QString text(qint64 offset, qsizetype length) const = 0;
    // Appends the text as the settings file writes it.
    virtual void appendValue(QByteArray& out, qint64 offset, qsizetype length) const = 0;
};

// A settings file as it was read, kept open: a later save renames a new file over its name,
// and the bytes read here stay those that were read.
class ReadFile final : public TextSource {
public:
    explicit ReadFile(std::unique_ptr<QIODevice> device);
    // The value whose bytes (after "=" to the line's end) stand at offset, length of them.
    QString text(qint64 offset, qsizetype length) const override;
    // The bytes as they stand where they are already in the written form: a save of a large
    // store then copies most of its values.
    void appendValue(QByteArray& out, qint64 offset, qsizetype length) const override;

    // While one is alive, values are read from the whole files, each read once: a save reads
    // every value in the order of their keys, which after a sort is no order in the file.
    class WholeFiles {
    public:
        WholeFiles();
        ~WholeFiles();
        WholeFiles(const WholeFiles&) = delete;
        WholeFiles& operator=(const WholeFiles&) = delete;

    private:
        friend class ReadFile;
        QHash<const ReadFile*, QByteArray> m_bytes;
        WholeFiles* m_outer;
    };

private:
    QByteArray bytes(qint64 offset, qsizetype length) const;

    std::unique_ptr<QIODevice> m_device;
};

class CmdLine {
public:
    // No text: an index with no key.
    CmdLine() = default;
    CmdLine(const QString& text);
    CmdLine(QExplicitlySharedDataPointer<const TextSource> source, qint64 offset, qsizetype length)
        : m_source(std::move(source))
        , m_offset(offset)
        , m_length(length)
    {
    }

    QString text() const { return m_source ? m_source->text(m_offset, m_length) : QString(); }
    bool isNull() const { return !m_source; }
    void appendValue(QByteArray& out) const
    {
        if (m_source)
            m_source->appendValue(out, m_offset, m_length);
    }
    // The same text: without reading the file where both are the same place in it.
    friend bool operator==(const CmdLine& a, const CmdLine& b);

private:
    QExplicitlySharedDataPointer<const TextSource> m_source;
    qint64 m_offset = 0;
    qsizetype m_length = 0;
};

// By index, as ConfigStore::CmdLines holds them.
using CmdLineList = QList<CmdLine>;

QStringList texts(const CmdLineList& cmdLines);
CmdLineList cmdLineList(const QStringList& texts);

} // namespace tarvolin

// Moved as its bytes when a list grows, as QString is: no copy of a large list then.
Q_DECLARE_TYPEINFO(tarvolin::CmdLine, Q_RELOCATABLE_TYPE);
