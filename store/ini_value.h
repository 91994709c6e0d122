#pragma once

// The INI format as QSettings reads and writes it, for the texts this program stores.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tarvolin::ini {

// The text of a value, from the bytes after "=" to the end of its line: what QSettings reads,
// where that is one text with nothing of what was written dropped; else (an unquoted comma or
// semicolon, an "@Variant(" or other non-text form, an escape QSettings does not know, a quote
// left open) the text exactly as written, so that every line has one meaning.
QString valueText(QByteArrayView raw);

// Appends text as QSettings writes a text value: every text reads back as itself, through
// valueText and through QSettings.
void appendValue(QByteArray& out, QStringView text);

// A key or a section name as QSettings reads it: "%XX" a character up to U+00FF, "%UXXXX" any
// other, surrounding white space dropped.
QString keyText(QByteArrayView raw);

} // namespace tarvolin::ini
