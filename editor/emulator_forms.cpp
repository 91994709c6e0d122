#include "editor/emulator_forms.h"

#include "app/process_start.h"

#include <algorithm>
#include <array>

namespace tarvolin {

using namespace Qt::StringLiterals;

namespace {

// What one form writes for each tool. The palette of the classic form is the items' own
// option texts, so only the FS-UAE form carries a palette table.
struct FormTable {
    const char* floppyOption; // %1: the drive number; the path follows directly
    const char* romOption; // the path follows directly
};

constexpr FormTable kClassic { "-%1 ", "-r " };
constexpr FormTable kFsUae { "--floppy_drive_%1=", "--kickstart_file=" };

const FormTable& table(EmulatorForm form)
{
    return form == EmulatorForm::FsUae ? kFsUae : kClassic;
}

// A palette entry of the FS-UAE form: list and classic option text, and what fs-uae takes for
// it; nullptr where it has no option of that meaning. Measured with fs-uae 3.1.66: 256 KB slow
// and 16 MB fast memory are refused by it as unsupported sizes. The sound modes name their
// channels, mono or stereo, as the classic entries mean them; so no entry's options stand
// inside another's, and the textual toggle takes out exactly what it put in.
struct FsUaeEntry {
    int list;
    const char* classic;
    const char* fsUae;
};

constexpr std::array kFsUaePalette {
    FsUaeEntry { 0, "-c 1", "--chip_memory=512" },
    FsUaeEntry { 0, "-c 2", "--chip_memory=1024" },
    FsUaeEntry { 0, "-c 4", "--chip_memory=2048" },
    FsUaeEntry { 0, "-F 1", "--fast_memory=1024" },
    FsUaeEntry { 0, "-F 2", "--fast_memory=2048" },
    FsUaeEntry { 0, "-F 4", "--fast_memory=4096" },
    FsUaeEntry { 0, "-F 8", "--fast_memory=8192" },
    FsUaeEntry { 0, "-F 16", nullptr },
    FsUaeEntry { 0, "-s 1", nullptr },
    FsUaeEntry { 0, "-s 2", "--slow_memory=512" },
    FsUaeEntry { 0, "-s 4", "--slow_memory=1024" },
    FsUaeEntry { 1, "-I COM1", "--serial_port=/dev/ttyS0" },
    FsUaeEntry { 1, "-I COM2", "--serial_port=/dev/ttyS1" },
    FsUaeEntry { 1, "-I COM3", "--serial_port=/dev/ttyS2" },
    FsUaeEntry { 1, "-I COM4", "--serial_port=/dev/ttyS3" },
    FsUaeEntry { 1, "-p LPT1", "--parallel_port=/dev/lp0" },
    FsUaeEntry { 1, "-p LPT2", "--parallel_port=/dev/lp1" },
    FsUaeEntry { 2, "-s 0", "--uae_sound_output=none" },
    FsUaeEntry { 2, "-s 1", "--uae_sound_output=interrupts --uae_sound_channels=mono" },
    FsUaeEntry { 2, "-s 2", "--uae_sound_output=normal --uae_sound_channels=mono" },
    FsUaeEntry { 2, "-s 3", "--uae_sound_output=exact --uae_sound_channels=mono" },
    FsUaeEntry { 2, "-s 1:s", "--uae_sound_output=interrupts --uae_sound_channels=stereo" },
    FsUaeEntry { 2, "-s 2:s", "--uae_sound_output=normal --uae_sound_channels=stereo" },
    FsUaeEntry { 2, "-s 3:s", "--uae_sound_output=exact --uae_sound_channels=stereo" },
    FsUaeEntry { 2, "-b 16", nullptr },
    FsUaeEntry { 2, "-R 44100", "--audio_frequency=44100" },
    FsUaeEntry { 3, "-n i", "--uae_immediate_blits=true" },
    FsUaeEntry { 4, "-f 1", "--uae_gfx_framerate=1" },
    FsUaeEntry { 4, "-f 2", "--uae_gfx_framerate=2" },
    FsUaeEntry { 4, "-f 3", "--uae_gfx_framerate=3" },
    FsUaeEntry { 4, "-f 4", "--uae_gfx_framerate=4" },
    FsUaeEntry { 4, "-f 5", "--uae_gfx_framerate=5" },
    FsUaeEntry { 4, "-f 6", "--uae_gfx_framerate=6" },
    FsUaeEntry { 4, "-W", "--fullscreen=0" },
};
// Every entry not in the table (the other special settings, "-g", the CPU speeds, the input
// devices and the screen modes) has no fs-uae option either.

// The characters on which a start's split parts words or which it takes away. On Unix a "#"
// at a word's start begins a comment; anywhere it is quoted, which costs nothing.
bool needsQuoting(const QString& argument)
{
    return std::any_of(argument.cbegin(), argument.cend(), [](QChar c) {
#ifdef Q_OS_WIN
        return c.isSpace() || c == u'"';
#else
        return c.isSpace() || c == u'"' || c == u'\'' || c == u'\\' || c == u'#';
#endif
    });
}

// The drive number of an argument that uses a floppy drive in either form, or -1.
int floppyOfArgument(const QString& word)
{
    for (int drive = 0; drive < kFloppyDriveCount; ++drive) {
        if (word == u'-' + QString::number(drive)
            || word.startsWith(u"--floppy_drive_%1="_s.arg(drive)))
            return drive;
    }
    return -1;
}

bool usesHardDrive(const QString& word, int drive)
{
    const QString stem = u"--hard_drive_%1"_s.arg(drive);
    return word.startsWith(stem + u'=') || word.startsWith(stem + u"_label="_s);
}

bool isFsUaeDiskImage(const QString& path)
{
    for (const char* suffix : { ".adf", ".adz", ".dms", ".ipf" }) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

namespace {

QString normalizedProgram(QString word)
{
    const qsizetype slash = std::max(word.lastIndexOf(u'/'), word.lastIndexOf(u'\\'));
    word = word.mid(slash + 1).toLower();
    if (word.endsWith(u".exe"_s))
        word.chop(4);
    return word;
}

} // namespace

QString programWord(const QString& cmdline)
{
    const QStringList words = splitCommandLine(cmdline);
    return words.isEmpty() ? QString() : normalizedProgram(words.front());
}

EmulatorForm emulatorForm(const QString& cmdline)
{
    return programForm(splitCommandLine(cmdline).value(0));
}

EmulatorForm programForm(const QString& program)
{
    return normalizedProgram(program) == u"fs-uae"_s ? EmulatorForm::FsUae : EmulatorForm::Classic;
}

namespace {

// What a palette entry writes in a form: for the classic form its own option text; for the
// FS-UAE form the matching fs-uae options, or none where fs-uae has no such option. The list
// index counts, since one classic text stands in two lists with two meanings ("-s 1" is both
// 256k slow memory and a sound mode). No trailing space.
std::optional<QString> formOption(EmulatorForm form, int list, const QString& classicOption)
{
    if (form == EmulatorForm::Classic)
        return classicOption;
    for (const FsUaeEntry& entry : kFsUaePalette) {
        if (entry.list == list && classicOption == QLatin1String(entry.classic)) {
            if (!entry.fsUae)
                return std::nullopt;
            return QLatin1String(entry.fsUae);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> formFragment(EmulatorForm form, int list, const QString& item)
{
    const qsizetype at = item.indexOf(u'@');
    if (at < 0)
        return std::nullopt;
    const std::optional<QString> option = formOption(form, list, item.mid(at + 1));
    if (!option)
        return std::nullopt;
    return *option + u' ';
}

QString quoteArgument(const QString& argument)
{
    if (!needsQuoting(argument))
        return argument;
#ifdef Q_OS_WIN
    QString inner = argument;
    inner.replace(u'"', u"\"\"\""_s);
    return u'"' + inner + u'"';
#else
    // As a shell reads double quotes: only these four are not themselves after a backslash.
    QString quoted = u"\""_s;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'\\' || c == u'$' || c == u'`')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
#endif
}

QString floppyFragment(EmulatorForm form, int drive, const QString& path)
{
    return QString::fromLatin1(table(form).floppyOption).arg(drive) + quoteArgument(path) + u' ';
}

QString romFragment(EmulatorForm form, const QString& path)
{
    return QLatin1String(table(form).romOption) + quoteArgument(path) + u' ';
}

QString programFragment(const QString& path)
{
    return quoteArgument(path) + u' ';
}

PathFragment pathFragment(EmulatorForm form, const QString& cmdline, const QString& folder)
{
    if (form == EmulatorForm::FsUae) {
        const QString drive = u"--hard_drive_%1"_s.arg(lowestFreeHardDrive(cmdline));
        const QString text = drive + u'=' + quoteArgument(folder) + u' ' + drive + u"_label="_s;
        return { text + u' ', text.size() };
    }
    const QString text = u"-m "_s + quoteArgument(u':' + folder) + u' ';
    // Just before the ":", which is right after the opening quote when there is one.
    return { text, text.indexOf(u':') };
}

QString hardFileFragment(const QString& cmdline, const QString& path)
{
    return u"--hard_drive_%1="_s.arg(lowestFreeHardDrive(cmdline)) + quoteArgument(path) + u' ';
}

int lowestFreeFloppy(const QString& cmdline)
{
    // Whole arguments, as the emulator will read them: "-10" or a quoted path holding " -0 "
    // takes no drive.
    std::array<bool, kFloppyDriveCount> used {};
    for (const QString& word : splitCommandLine(cmdline)) {
        if (const int drive = floppyOfArgument(word); drive >= 0)
            used[drive] = true;
    }
    const auto free = std::find(used.begin(), used.end(), false);
    return free == used.end() ? 0 : int(free - used.begin());
}

int lowestFreeHardDrive(const QString& cmdline)
{
    const QStringList words = splitCommandLine(cmdline);
    for (int drive = 0; drive < kFsUaeHardDriveCount; ++drive) {
        if (std::none_of(words.cbegin(), words.cend(),
                [drive](const QString& word) { return usesHardDrive(word, drive); }))
            return drive;
    }
    return 0;
}

QStringList fsUaeIgnoredArguments(
    const QStringList& arguments, const std::function<bool(const QString&)>& isFile)
{
    QStringList reasons;
    qsizetype lastImage = -1;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.startsWith(u"--"_s) && argument.size() > 2) {
            reasons.append(QString());
        } else if (argument.startsWith(u'-')) {
            reasons.append(u"fs-uae ignores it: it takes only --key=value options"_s);
        } else if (!isFile(argument)) {
            reasons.append(u"fs-uae ignores it: neither an option nor an existing file"_s);
        } else if (argument.endsWith(u".fs-uae"_s, Qt::CaseInsensitive)) {
            reasons.append(QString());
        } else if (isFsUaeDiskImage(argument)) {
            reasons.append(QString());
            if (lastImage >= 0)
                reasons[lastImage] = u"fs-uae ignores it: a later disk image takes DF0:"_s;
            lastImage = i;
        } else {
            reasons.append(u"fs-uae ignores it: neither a configuration file nor a disk image"_s);
        }
    }
    return reasons;
}

} // namespace tarvolin
