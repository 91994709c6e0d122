// libFuzzer target: any text as a command line. splitLine() reads it word for word as GLib's
// g_shell_parse_argv does (the one meant difference aside, see tests/split_reference.h), with
// every word standing in order inside the line.

#include "tests/split_reference.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Both read a line without NUL characters; the start refuses one that holds one.
    if (line.contains(QChar(0)))
        return 0;
    if (const QString mismatch = tarvolin::testing::splitMismatch(line); !mismatch.isEmpty()) {
        std::fprintf(stderr, "splitLine and GLib part ways: %s\n", qPrintable(mismatch));
        std::abort();
    }
    return 0;
}
