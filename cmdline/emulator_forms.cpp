#include "cmdline/emulator_forms.h"

#include "cmdline/command_split.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <array>
#include <span>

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

// A palette entry of another form than the classic: list and classic option text, and what that
// form's emulator takes for it; nullptr where it has no option of that meaning. The FS-UAE form's
// were each measured in fs-uae 3.1.66's log, received and applied. The sound modes name their
// channels, mono or stereo, as the classic entries mean them. An entry of several options is placed
// and taken out as one.
struct FormEntry {
    int list;
    const char* classic;
    const char* option; // in the table's form
};

constexpr std::array kFsUaePalette {
    FormEntry { 0, "-c 1", "--chip_memory=512" },
    FormEntry { 0, "-c 2", "--chip_memory=1024" },
    FormEntry { 0, "-c 4", "--chip_memory=2048" },
    FormEntry { 0, "-F 1", "--fast_memory=1024" },
    FormEntry { 0, "-F 2", "--fast_memory=2048" },
    FormEntry { 0, "-F 4", "--fast_memory=4096" },
    FormEntry { 0, "-F 8", "--fast_memory=8192" },
    FormEntry { 0, "-F 16", "--zorro_iii_memory=16384" },
    FormEntry { 0, "-s 1", nullptr },
    FormEntry { 0, "-s 2", "--slow_memory=512" },
    FormEntry { 0, "-s 4", "--slow_memory=1024" },
    FormEntry { 1, "-I COM1", "--serial_port=/dev/ttyS0" },
    FormEntry { 1, "-I COM2", "--serial_port=/dev/ttyS1" },
    FormEntry { 1, "-I COM3", "--serial_port=/dev/ttyS2" },
    FormEntry { 1, "-I COM4", "--serial_port=/dev/ttyS3" },
    FormEntry { 1, "-p LPT1", "--parallel_port=/dev/lp0" },
    FormEntry { 1, "-p LPT2", "--parallel_port=/dev/lp1" },
    FormEntry { 2, "-s 0", "--uae_sound_output=none" },
    FormEntry { 2, "-s 1", "--uae_sound_output=interrupts --uae_sound_channels=mono" },
    FormEntry { 2, "-s 2", "--uae_sound_output=normal --uae_sound_channels=mono" },
    FormEntry { 2, "-s 3", "--uae_sound_output=exact --uae_sound_channels=mono" },
    FormEntry { 2, "-s 1:s", "--uae_sound_output=interrupts --uae_sound_channels=stereo" },
    FormEntry { 2, "-s 2:s", "--uae_sound_output=normal --uae_sound_channels=stereo" },
    FormEntry { 2, "-s 3:s", "--uae_sound_output=exact --uae_sound_channels=stereo" },
    FormEntry { 2, "-b 16", nullptr },
    FormEntry { 2, "-R 44100", "--audio_frequency=44100" },
    FormEntry { 3, "-n i", "--uae_immediate_blits=true" },
    FormEntry { 4, "-f 1", "--uae_gfx_framerate=1" },
    FormEntry { 4, "-f 2", "--uae_gfx_framerate=2" },
    FormEntry { 4, "-f 3", "--uae_gfx_framerate=3" },
    FormEntry { 4, "-f 4", "--uae_gfx_framerate=4" },
    FormEntry { 4, "-f 5", "--uae_gfx_framerate=5" },
    FormEntry { 4, "-f 6", "--uae_gfx_framerate=6" },
    FormEntry { 4, "-W", "--fullscreen=0" },
    FormEntry { 6, "-J M0", "--joystick_port_0=mouse --joystick_port_1=joystick" },
    // The keypad as joystick 1, as the classic "a" layout is.
    FormEntry { 6, "-J Ma",
        "--joystick_port_0=mouse --joystick_port_1=nothing --joystick_port_1_mode=joystick "
        "--keyboard_key_kp8=action_joy_1_up --keyboard_key_kp2=action_joy_1_down "
        "--keyboard_key_kp4=action_joy_1_left --keyboard_key_kp6=action_joy_1_right "
        "--keyboard_key_kp0=action_joy_1_fire_button" },
    FormEntry { 6, "-J Mb", "--joystick_port_0=mouse --joystick_port_1=keyboard" },
    FormEntry { 6, "-J 01", "--joystick_port_0=joystick --joystick_port_1=\"joystick #2\"" },
    FormEntry { 6, "-J 0b", "--joystick_port_0=joystick --joystick_port_1=keyboard" },
    // The keypad as joystick 0 and T, B, F, H with left Alt as joystick 1; left Alt is
    // fs-uae's own modifier key unless another is named.
    FormEntry { 6, "-J ac",
        "--joystick_port_0=nothing --joystick_port_0_mode=joystick --joystick_port_1=nothing "
        "--joystick_port_1_mode=joystick "
        "--keyboard_key_kp8=action_joy_0_up --keyboard_key_kp2=action_joy_0_down "
        "--keyboard_key_kp4=action_joy_0_left --keyboard_key_kp6=action_joy_0_right "
        "--keyboard_key_kp0=action_joy_0_fire_button "
        "--keyboard_key_t=action_joy_1_up --keyboard_key_b=action_joy_1_down "
        "--keyboard_key_f=action_joy_1_left --keyboard_key_h=action_joy_1_right "
        "--keyboard_key_lalt=action_joy_1_fire_button "
        "--modifier_key=key_rsuper" },
    // The "l" modes are low resolution without doubled lines; the "d" modes double them.
    FormEntry { 7, "-O 320:240:xyl",
        "--window_width=320 --window_height=240 --low_resolution=1 --line_doubling=0" },
    FormEntry { 7, "-O 320:256:xyl",
        "--window_width=320 --window_height=256 --low_resolution=1 --line_doubling=0" },
    FormEntry { 7, "-O 640:240:xy", "--window_width=640 --window_height=240 --line_doubling=0" },
    FormEntry { 7, "-O 640:256:xy", "--window_width=640 --window_height=256 --line_doubling=0" },
    FormEntry { 7, "-O 640:400:xyd", "--window_width=640 --window_height=400 --line_doubling=1" },
    FormEntry { 7, "-O 640:440:xyd", "--window_width=640 --window_height=440 --line_doubling=1" },
    FormEntry { 7, "-O 640:480:xyd", "--window_width=640 --window_height=480 --line_doubling=1" },
    FormEntry { 7, "-O 640:512:xyd", "--window_width=640 --window_height=512 --line_doubling=1" },
    FormEntry { 7, "-O 712:536:xyd", "--window_width=712 --window_height=536 --line_doubling=1" },
    FormEntry { 7, "-O 768:576:xyd", "--window_width=768 --window_height=576 --line_doubling=1" },
    FormEntry { 7, "-O 800:600:d", "--window_width=800 --window_height=600 --line_doubling=1" },
};
// Every entry not in the table (the other special settings, "-g", the CPU speeds) has no
// fs-uae option; the CPU speed list gives its place to the Amiga model on fs-uae lines.

// The entries that today's WinUAE reads otherwise than the classic form means them (WinUAE's
// main.cpp parse_cmdline and cfgfile.cpp parse_cmdline_option), with what it reads for them:
// "-s key=value" configuration lines of the option names in its cfgfile.cpp, or nullptr where
// it has none of that meaning. Every other entry it reads as the classic form writes it. The
// sound modes name their channels, as on fs-uae lines, so that no entry's text stands inside
// another's.
constexpr std::array kWinUaePalette {
    // -F N is N MB of Zorro II memory, which fixup_prefs refuses above 8 MB.
    FormEntry { 0, "-F 16", nullptr },
    // -b is slow memory in 256 KB steps; bogomem_size counts them, and 256 KB alone is refused.
    FormEntry { 0, "-s 1", nullptr },
    FormEntry { 0, "-s 2", "-s bogomem_size=2" },
    FormEntry { 0, "-s 4", "-s bogomem_size=4" },
    // -I is read and ignored (its case is commented out of parse_cmdline_option).
    FormEntry { 1, "-I COM1", "-s serial_port=COM1" },
    FormEntry { 1, "-I COM2", "-s serial_port=COM2" },
    FormEntry { 1, "-I COM3", "-s serial_port=COM3" },
    FormEntry { 1, "-I COM4", "-s serial_port=COM4" },
    FormEntry { 2, "-s 0", "-s sound_output=none" },
    FormEntry { 2, "-s 1", "-s sound_output=interrupts -s sound_channels=mono" },
    FormEntry { 2, "-s 2", "-s sound_output=normal -s sound_channels=mono" },
    FormEntry { 2, "-s 3", "-s sound_output=exact -s sound_channels=mono" },
    FormEntry { 2, "-s 1:s", "-s sound_output=interrupts -s sound_channels=stereo" },
    FormEntry { 2, "-s 2:s", "-s sound_output=normal -s sound_channels=stereo" },
    FormEntry { 2, "-s 3:s", "-s sound_output=exact -s sound_channels=stereo" },
    // -b 16 asks for 4 MB of slow memory; sound_bits is in cfgfile.cpp's list of obsolete
    // options, read and ignored: WinUAE's sound is 16-bit whatever is asked.
    FormEntry { 2, "-b 16", nullptr },
    FormEntry { 2, "-R 44100", "-s sound_frequency=44100" },
    // Not in parse_cmdline_option's switch: read and ignored. -Q takes no argument there, so
    // the "-1" after it would load the next word as the disk in DF1:.
    FormEntry { 3, "-a", nullptr },
    FormEntry { 3, "-X", nullptr },
    FormEntry { 3, "-Q -1", nullptr },
    // -n sets immediate blits where its argument holds an "i"; 32-bit blits are obsolete.
    FormEntry { 3, "-n 3", nullptr },
    FormEntry { 4, "-f 1", "-s gfx_framerate=1" },
    FormEntry { 4, "-f 2", "-s gfx_framerate=2" },
    FormEntry { 4, "-f 3", "-s gfx_framerate=3" },
    FormEntry { 4, "-f 4", "-s gfx_framerate=4" },
    FormEntry { 4, "-f 5", "-s gfx_framerate=5" },
    FormEntry { 4, "-f 6", "-s gfx_framerate=6" },
    FormEntry { 4, "-W", "-s gfx_fullscreen_amiga=false" },
    // Its case is commented out of parse_cmdline_option, as gfxlib_replacement is obsolete.
    FormEntry { 4, "-g", nullptr },
};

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
    const QString key = word.contains(u'=') ? optionKey(word) : QString();
    for (int drive = 0; drive < kFloppyDriveCount; ++drive) {
        if (word == u'-' + QString::number(drive) || key == u"floppy_drive_%1"_s.arg(drive))
            return drive;
    }
    return -1;
}

bool usesHardDrive(const QString& word, int drive)
{
    if (!word.contains(u'='))
        return false;
    const QString key = optionKey(word);
    const QString stem = u"hard_drive_%1"_s.arg(drive);
    return key == stem || key == stem + u"_label"_s;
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

QString optionKey(const QString& argument)
{
    if (!argument.startsWith(u"--"_s) || argument.size() <= 2)
        return {};
    const qsizetype eq = argument.indexOf(u'=');
    QString key = argument.mid(2, eq < 0 ? -1 : eq - 2).toLower();
    key.replace(u'-', u'_');
    return key;
}

EmulatorForm emulatorForm(const QString& cmdline)
{
    return programForm(splitCommandLine(cmdline).value(0));
}

EmulatorForm programForm(const QString& program)
{
    const QString name = normalizedProgram(program);
    if (name == u"fs-uae"_s)
        return EmulatorForm::FsUae;
    if (name == u"winuae"_s || name == u"winuae64"_s)
        return EmulatorForm::WinUae;
    return EmulatorForm::Classic;
}

EmulatorForm installedEmulatorForm()
{
    return !findOnSearchPath(u"fs-uae"_s).isEmpty() && findOnSearchPath(u"uae"_s).isEmpty()
        ? EmulatorForm::FsUae
        : EmulatorForm::Classic;
}

namespace {

// What a palette entry writes in a form: for the classic form its own option text; for the
// FS-UAE form the matching fs-uae options, or none where fs-uae has no such option. The list
// index counts, since one classic text stands in two lists with two meanings ("-s 1" is both
// 256k slow memory and a sound mode). No trailing space.
std::optional<QString> formOption(EmulatorForm form, int list, const QString& classicOption)
{
    // The entries of the fs-uae form's own lists (the Amiga model) carry its option already.
    if (form == EmulatorForm::Classic || classicOption.startsWith(u"--"_s))
        return classicOption;
    if (form == EmulatorForm::WinUae) {
        for (const FormEntry& entry : kWinUaePalette) {
            if (entry.list == list && classicOption == QLatin1String(entry.classic)) {
                if (!entry.option)
                    return std::nullopt;
                return QLatin1String(entry.option);
            }
        }
        return classicOption;
    }
    for (const FormEntry& entry : kFsUaePalette) {
        if (entry.list == list && classicOption == QLatin1String(entry.classic)) {
            if (!entry.option)
                return std::nullopt;
            return QLatin1String(entry.option);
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

QList<FormCounterpart> formCounterparts(EmulatorForm form)
{
    QList<FormCounterpart> counterparts;
    for (const FormEntry& entry : form == EmulatorForm::WinUae
            ? std::span<const FormEntry>(kWinUaePalette)
            : std::span<const FormEntry>(kFsUaePalette)) {
        if (entry.option)
            counterparts.append(
                { entry.list, QLatin1String(entry.classic), QLatin1String(entry.option) });
    }
    return counterparts;
}

namespace {

constexpr const char* kFloppyImageSuffixes[] = { ".adf", ".adz", ".dms", ".ipf", ".fdi" };

} // namespace

bool isFloppyImage(const QString& fileName)
{
    return std::any_of(
        std::begin(kFloppyImageSuffixes), std::end(kFloppyImageSuffixes), [&](const char* suffix) {
            return fileName.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
        });
}

QString floppyImageKinds()
{
    QStringList kinds;
    for (const char* suffix : kFloppyImageSuffixes)
        kinds.append(QLatin1String(suffix));
    return kinds.join(u' ');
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

QString swapListFragment(int image, const QString& path)
{
    return u"--floppy_image_%1="_s.arg(image) + quoteArgument(path) + u' ';
}

QString programFragment(const QString& path)
{
    return quoteArgument(path) + u' ';
}

int diskSetCapacity(EmulatorForm form)
{
    return form == EmulatorForm::FsUae ? kFsUaeSwapListSize : kFloppyDriveCount;
}

QString diskSetArguments(const QStringList& diskPaths, EmulatorForm form)
{
    const QStringList disks = diskPaths.mid(0, diskSetCapacity(form));
    if (disks.isEmpty())
        return {};
    if (form != EmulatorForm::FsUae || disks.size() == 1) {
        QString text;
        for (int drive = 0; drive < disks.size(); ++drive)
            text += floppyFragment(form, drive, disks.at(drive));
        return text;
    }
    QString text = floppyFragment(form, 0, disks.front());
    for (int image = 0; image < disks.size(); ++image)
        text += swapListFragment(image, disks.at(image));
    return text;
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

namespace {

// The models fs-uae 3.1.66 knows, in the letter case it writes them; any other name starts an
// A500 without a word.
constexpr const char* kFsUaeModels[] = { "A500", "A500+", "A500/512K", "A600", "A600HD", "A1000",
    "A1200", "A1200/020", "A1200/1230", "A1200/1240", "A1200/1260", "A1200/3.0", "A1200/PPC",
    "A3000", "A3000T", "A4000", "A4000/040", "A4000/OS4", "A4000/PPC", "A4000T", "CD32", "CD32/FMV",
    "CD32FMV", "CD32MPEG", "CDTV", "CDTV-CR", "CDTVCR" };
// Those with a CPU of 32-bit addresses, which Zorro III memory needs.
constexpr const char* kFsUae32BitModels[] = { "A1200/020", "A1200/1230", "A1200/1240", "A1200/1260",
    "A1200/PPC", "A3000", "A3000T", "A4000", "A4000/040", "A4000/OS4", "A4000/PPC", "A4000T" };

template <size_t N> bool isOneOf(const QString& name, const char* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names), [&](const char* known) {
        return name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

QStringList fsUaeIgnoredArguments(
    const QStringList& arguments, const std::function<bool(const QString&)>& isFile)
{
    QStringList reasons;
    qsizetype lastImage = -1;
    // fs-uae keeps the first value of one of its own keys and the last of a "uae_" key, which it
    // hands on to the emulation as it comes.
    QHash<QString, qsizetype> firstOfKey;
    QString model = u"A500"_s;
    qsizetype zorroIII = -1;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.startsWith(u"--"_s) && argument.size() > 2) {
            reasons.append(QString());
            const QString key = optionKey(argument);
            const QString value = argument.section(u'=', 1);
            if (const auto seen = firstOfKey.constFind(key); seen != firstOfKey.cend()) {
                if (key.startsWith(u"uae_"_s)) {
                    reasons[*seen] = QCoreApplication::translate(
                        "EmulatorForms", "fs-uae ignores it: a later --%1 takes its place")
                                         .arg(key);
                    firstOfKey[key] = i;
                } else {
                    reasons[i] = QCoreApplication::translate(
                        "EmulatorForms", "fs-uae ignores it: it keeps the first --%1")
                                     .arg(key);
                }
                continue;
            }
            firstOfKey.insert(key, i);
            if (key == u"amiga_model"_s) {
                model = value;
                if (!isOneOf(value, kFsUaeModels))
                    reasons[i] = QCoreApplication::translate(
                        "EmulatorForms", "fs-uae knows no such model: it starts an A500");
            } else if (key == u"zorro_iii_memory"_s) {
                zorroIII = i;
            }
        } else if (argument.startsWith(u'-')) {
            reasons.append(QCoreApplication::translate(
                "EmulatorForms", "fs-uae ignores it: it takes only --key=value options"));
        } else if (!isFile(argument)) {
            reasons.append(QCoreApplication::translate(
                "EmulatorForms", "fs-uae ignores it: neither an option nor an existing file"));
        } else if (argument.endsWith(u".fs-uae"_s, Qt::CaseInsensitive)) {
            reasons.append(QString());
        } else if (isFloppyImage(argument)) {
            reasons.append(QString());
            if (lastImage >= 0)
                reasons[lastImage] = QCoreApplication::translate(
                    "EmulatorForms", "fs-uae ignores it: a later disk image takes DF0:");
            lastImage = i;
        } else {
            reasons.append(QCoreApplication::translate("EmulatorForms",
                "fs-uae ignores it: neither a configuration file nor a disk image"));
        }
    }
    if (zorroIII >= 0 && reasons.at(zorroIII).isEmpty() && !isOneOf(model, kFsUae32BitModels))
        reasons[zorroIII] = QCoreApplication::translate("EmulatorForms",
            "fs-uae refuses it on a %1: Zorro III memory needs a 32-bit model "
            "such as the A1200/020, A3000 or A4000/040")
                                .arg(model);
    return reasons;
}

} // namespace tarvolin
