/*
 * Gives a command line's text from memory or from an open settings file, decoded only when asked
 * for. CmdLine passes its offset and length to its source: HeldText ignores them, ReadFile reads
 * the bytes there. While a WholeFiles is alive, g_wholeFiles sends those reads to a copy of the
 * whole file. That pointer has no lock, so the scope and its reads belong on one thread.
 */
#include "store/cmd_line.h"

#include "store/ini_value.h"

#include <algorithm>

namespace tarvolin {

namespace {

class HeldText final : public TextSource {
public:
    explicit HeldText(const QString& text)
        : m_text(text)
    {
    }
    QString text(qint64, qsizetype) const override { return m_text; }
    void appendValue(QByteArray& out, qint64, qsizetype) const override
    {
        ini::appendValue(out, m_text);
    }

private:
    QString m_text;
};

} // namespace

ReadFile::ReadFile(std::unique_ptr<QIODevice> device)
    : m_device(std::move(device))
{
}

namespace {
ReadFile::WholeFiles* g_wholeFiles = nullptr;
}

// Scopes nest: each remembers the one outside it and puts it back, so they must end in the reverse
// order of their start.
ReadFile::WholeFiles::WholeFiles()
    : m_outer(g_wholeFiles)
{
    g_wholeFiles = this;
}

ReadFile::WholeFiles::~WholeFiles()
{
    g_wholeFiles = m_outer;
}

QByteArray ReadFile::bytes(qint64 offset, qsizetype length) const
{
    // A file cut short since gives what is left of the value.
    if (!g_wholeFiles)
        return m_device->seek(offset) ? m_device->read(length) : QByteArray();
    auto whole = g_wholeFiles->m_bytes.find(this);
    if (whole == g_wholeFiles->m_bytes.end())
        whole = g_wholeFiles->m_bytes.insert(
            this, m_device->seek(0) ? m_device->readAll() : QByteArray());
    // A value past the end is empty, and one that runs over it is clipped: offset 90 and length 20
    // in 100 bytes give 10.
    if (offset >= whole->size())
        return {};
    // Not a copy: the whole file outlives the value's use.
    return QByteArray::fromRawData(whole->constData() + offset,
        std::min<qsizetype>(length, whole->size() - qsizetype(offset)));
}

QString ReadFile::text(qint64 offset, qsizetype length) const
{
    return ini::valueText(bytes(offset, length));
}

void ReadFile::appendValue(QByteArray& out, qint64 offset, qsizetype length) const
{
    const QByteArray raw = bytes(offset, length);
    if (ini::isWrittenForm(raw))
        out += raw;
    else
        ini::appendValue(out, ini::valueText(raw));
}

CmdLine::CmdLine(const QString& text)
{
    // Null and empty differ here: an empty text gets a source, a null one gets none and
    // appendValue then writes nothing.
    if (!text.isNull())
        m_source = QExplicitlySharedDataPointer<const TextSource>(new HeldText(text));
}

bool operator==(const CmdLine& a, const CmdLine& b)
{
    if (a.m_source == b.m_source && a.m_offset == b.m_offset && a.m_length == b.m_length)
        return true;
    // QString holds null and empty to be equal, so a line with no text equals one with an empty
    // text.
    return a.text() == b.text();
}

QStringList texts(const CmdLineList& cmdLines)
{
    QStringList result;
    result.reserve(cmdLines.size());
    for (const CmdLine& cmdLine : cmdLines)
        result.append(cmdLine.text());
    return result;
}

CmdLineList cmdLineList(const QStringList& texts)
{
    return CmdLineList(texts.begin(), texts.end());
}

} // namespace tarvolin
