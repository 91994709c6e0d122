#pragma once

// Figures are medians of several runs with their spread, each printed beside the baseline it
// is compared with, so that a noisy machine shows as a wide spread and not as a wrong ratio.

#include "store/config_store.h"
#include "store/ini_file_store.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace tarvolin::bench {

struct Sample {
    QList<double> values;

    double median() const
    {
        QList<double> v = values;
        std::sort(v.begin(), v.end());
        const qsizetype n = v.size();
        return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0);
    }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
};

inline void printFigure(const QString& what, const Sample& measured, const QString& baseline,
    const Sample& base, const char* unit)
{
    std::printf("%-44s %9.2f %s (%.2f-%.2f)   %-22s %9.2f %s (%.2f-%.2f)   ratio %5.2f   n=%lld\n",
        qPrintable(what), measured.median(), unit, measured.min(), measured.max(),
        qPrintable(baseline), base.median(), unit, base.min(), base.max(),
        base.median() > 0 ? measured.median() / base.median() : 0.0,
        static_cast<long long>(measured.values.size()));
    std::fflush(stdout);
}

inline void printAbsolute(const QString& what, const Sample& measured, const char* unit)
{
    std::printf("%-44s %9.2f %s (%.2f-%.2f)   n=%lld\n", qPrintable(what), measured.median(), unit,
        measured.min(), measured.max(), static_cast<long long>(measured.values.size()));
    std::fflush(stdout);
}

// A command line such as users keep, 150 to 250 characters: the emulator, options, disk images
// and a ROM by their paths; every third one for FS-UAE, every fifth in a folder with letters
// beyond ASCII.
inline QString sampleCmdLine(int i)
{
    const QString folder = i % 5 == 0 ? QStringLiteral("/home/amiga/Spiele/Größte Hits")
                                      : QStringLiteral("/home/amiga/Disks/Collection");
    if (i % 3 == 0)
        return QStringLiteral("fs-uae --amiga_model=A1200 --chip_memory=2048 --fast_memory=8192 "
                              "--floppy_drive_0=\"%1/Game %2 Disk 1.adf\" --floppy_drive_1=\"%1/"
                              "Game %2 Disk 2.adf\" --kickstart_file=/home/amiga/ROMs/kick31.rom")
            .arg(folder)
            .arg(i);
    return QStringLiteral("uae -s chipmem_size=4 -s cpu_type=68020 -F 8 -0 \"%1/Game %2 Disk "
                          "1.adf\" -1 \"%1/Game %2 Disk 2.adf\" -r /home/amiga/ROMs/kick31.rom "
                          "-m Work:/home/amiga/Work")
        .arg(folder)
        .arg(i);
}
inline QString sampleName(int i)
{
    return QStringLiteral("Game %1, WHDLoad").arg(i);
}

inline int runs()
{
    const int n = qEnvironmentVariableIntValue("TARVOLIN_BENCH_RUNS");
    return n > 0 ? n : 7;
}

// A store of count sample configurations at path, written by the program's own save.
inline void writeSampleStore(const QString& path, int count)
{
    QFile::remove(path);
    IniFileStore settings(path);
    ConfigStore store(settings);
    QList<Config> configs;
    for (int i = 0; i < count; ++i)
        configs.append({ sampleName(i), sampleCmdLine(i) });
    if (!store.SaveConfigs(configs))
        qFatal("cannot write the store");
}

// A store of count configurations as a user may write it by hand: every value in quotes, where
// the program's own save writes none.
inline void writeHandQuotedStore(const QString& path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the store");
    QByteArray bytes = "[configs]\nAnzahl=\"" + QByteArray::number(count) + "\"\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray index = QByteArray::number(i);
        const QString cmdLine = QStringLiteral("uae -0 \"/home/amiga/Disks/Game %1 Disk 1.adf\" -1 "
                                               "/home/amiga/Disks/Game%1-2.adf -r kick31.rom")
                                    .arg(i);
        bytes += "%20" + index + "n=\"Game " + index + " WHDLoad\"\n";
        bytes += "%20" + index + "c=\"" + cmdLine.toUtf8().replace("\"", "\\\"") + "\"\n";
    }
    file.write(bytes);
}

} // namespace tarvolin::bench
