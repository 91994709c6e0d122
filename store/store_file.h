#pragma once

// The settings file: the section "configs" read into its texts by index, and every other line
// kept as it stands, to be written back unchanged.

#include "store/config.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarvolin {

// What a store holds under "configs". A null name or command line is an index with no such key.
struct StoredSection {
    std::optional<QString> count;
    int countLine = 0; // the count's line in a file; 0 where the store has no lines
    QList<Config> configs;

    // The value of the key of index with letter 'n' (a name) or 'c' (a command line).
    void put(int index, char16_t letter, QString text)
    {
        if (configs.size() <= index)
            configs.resize(index + 1);
        (letter == u'n' ? configs[index].name : configs[index].cmdLine) = std::move(text);
    }
};

// The section a line of the file opens, as QSettings reads its header; nothing for a line that
// is no header.
std::optional<QString> sectionHeader(QByteArrayView line);

struct StoreFile {
    StoredSection configs;
    QByteArray mark; // a UTF-8 byte order mark the file begins with, kept as QSettings skips it
    QByteArray before; // the lines before the section
    QByteArray others; // the section's lines that hold no configuration's key and no count
    QByteArray after; // the lines after the section, but for later parts of it

    // Reads the whole file's bytes. A line ends at "\n", "\r\n" or a lone "\r", as in QSettings.
    void read(QByteArrayView bytes);
    // The file with the count and configurations of written in [configs], as QSettings writes
    // that section; the keys of higher indexes keep their texts.
    QByteArray bytes(const StoredSection& written) const;
    // Takes what was written as what the file now holds.
    void wrote(const StoredSection& written);
};

} // namespace tarvolin
