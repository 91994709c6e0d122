#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarvolin::ini {

// The settings file in QSettings' INI format, read and written by the program itself: QSettings
// reads a hand-edited value as something else (an unquoted comma makes a list, quotes vanish,
// "@Variant(" starts a binary value, ";" starts a comment) and its writer spends most of a save
// building one string per character. What this writes is byte for byte what QSettings writes.

// QSettings' escaping of a key ("%20" for the leading space) and of a text value.
QByteArray escapedKey(QStringView key);
QByteArray escapedValue(const QString& value);
QString unescapedKey(const QByteArray& raw);

// A value as QSettings would read it: a text, or not a text (a list, a binary or other value).
struct QtReading {
    bool isText = false;
    QString text;
};
QtReading qtReading(const QByteArray& rawValue);

struct Entry {
    QStringView key; // in the key store of the document that holds the entry
    QByteArray rawKey;
    QByteArray rawValue; // after "=", up to the end of the line, comments included
    qsizetype qtValueLength = 0; // how much of rawValue QSettings sees (before a ";")
    int line = 0;
    // The text, once known to be what rawValue holds in the form QSettings writes it: a save of
    // the same text then leaves the entry as it is.
    QString text;
    bool canonical = false;
    quint64 written = 0; // the document's generation when this program last wrote it
};

struct Section {
    QString name; // empty for keys before the first section header
    QByteArray header; // the header line as in the file
    QList<Entry> entries;
    QHash<QStringView, qsizetype> index; // key to entries
};

} // namespace tarvolin::ini

// Moved in memory as they are when their lists grow: a load appends 65,535 entries.
Q_DECLARE_TYPEINFO(tarvolin::ini::Entry, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(tarvolin::ini::Section, Q_RELOCATABLE_TYPE);

namespace tarvolin::ini {

// The characters of a document's keys, in blocks that never move while the document lives:
// the entries and the indexes hold views of them, and a load needs no allocation a key.
class KeyStore {
public:
    KeyStore() = default;
    KeyStore(KeyStore&& other) noexcept
        : m_blocks(std::move(other.m_blocks))
        , m_free(std::exchange(other.m_free, nullptr))
        , m_freeSize(std::exchange(other.m_freeSize, 0))
    {
    }
    KeyStore& operator=(KeyStore&& other) noexcept
    {
        m_blocks = std::move(other.m_blocks);
        other.m_blocks.clear();
        m_free = std::exchange(other.m_free, nullptr);
        m_freeSize = std::exchange(other.m_freeSize, 0);
        return *this;
    }

    // Room for size characters, then the first used of them kept as a key.
    char16_t* room(qsizetype size);
    QStringView keep(qsizetype used);
    QStringView keep(QStringView key);

private:
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    char16_t* m_free = nullptr;
    qsizetype m_freeSize = 0;
};

// The texts of one section's entries in the order the file holds them, as a quick reading
// found them.
struct SectionTexts {
    QString section;
    QList<QString> texts;
};

// Moved, never copied: the keys of its entries point into its own key store.
struct Document {
    QList<Section> sections;

    // The file's text, or why it cannot be read: what is wrong, on which line. known, from
    // readSectionQuickly on the same bytes, spares decoding those values again.
    static std::optional<Document> parse(
        const QByteArray& data, QString* error, const SectionTexts* known = nullptr);
    QByteArray serialize() const;

    Entry* find(const QString& section, QStringView key);
    void set(const QString& section, QStringView key, const QString& value);
    // What set() wrote since the last call of this: written on top of another reading of the
    // file, it makes that reading hold this program's writes.
    void applyWritesTo(Document& other) const;
    void forgetWrites() { ++m_generation; }

private:
    QByteArray m_data; // the bytes the entries' raw texts point into
    KeyStore m_keys;
    quint64 m_generation = 1;
};

// Calls visit with every key of section and its text, in the order the file holds them, without
// building a document: a key written twice comes twice, and the last counts. Gives false, and
// the caller must forget what it was given, when the file cannot be read or a value there is
// not in the form QSettings writes (a document then tells what is wrong, or how to read it).
// texts, when given, receives what Document::parse may reuse.
bool readSectionQuickly(const QByteArray& data, const QString& section,
    const std::function<void(QStringView key, const QString& text)>& visit,
    SectionTexts* texts = nullptr);

// The text of a stored value exactly as the user meant it, or why that cannot be told.
struct ExactValue {
    std::optional<QString> text;
    QString problem;
};
ExactValue exactValue(Entry& entry);

} // namespace tarvolin::ini
