#include "store/cmd_line.h"

#include "store/ini_value.h"

namespace tarvolin {

ReadFile::ReadFile(std::unique_ptr<QIODevice> device)
    : m_device(std::move(device))
{
}

QByteArray ReadFile::bytes(qint64 offset, qsizetype length) const
{
    if (!m_device->seek(offset))
        return {};
    return m_device->read(length);
}

QString CmdLine::text() const
{
    if (const auto* place = std::get_if<Place>(&m_value))
        return ini::valueText(place->file->bytes(place->offset, place->length));
    return std::get<QString>(m_value);
}

bool CmdLine::isNull() const
{
    const auto* text = std::get_if<QString>(&m_value);
    return text && text->isNull();
}

bool operator==(const CmdLine& a, const CmdLine& b)
{
    const auto* placeA = std::get_if<CmdLine::Place>(&a.m_value);
    const auto* placeB = std::get_if<CmdLine::Place>(&b.m_value);
    if (placeA && placeB && placeA->file == placeB->file && placeA->offset == placeB->offset)
        return true;
    if (!placeA && !placeB)
        return std::get<QString>(a.m_value) == std::get<QString>(b.m_value);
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
