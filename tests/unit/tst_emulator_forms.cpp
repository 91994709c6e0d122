/*
 * Checks how Tarvolin reads, edits and translates emulator command lines in three forms: classic,
 * WinUAE and FS-UAE. The program word of a line decides its form, and that form decides which
 * options a palette entry, a file button, a folder or a dropped item writes. Table rows give a
 * line and the text expected from it, and many tests split the result again to prove that a start
 * would receive the intended arguments. The tests share no state; the one that changes PATH puts
 * it back.
 */
#include "cmdline/command_split.h"
#include "cmdline/dropped_items.h"
#include "cmdline/emulator_forms.h"
#include "cmdline/form_rewrite.h"
#include "cmdline/insert_fragments.h"
#include "cmdline/line_words.h"
#include "cmdline/option_palette.h"
#include "scripts.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvolin::testing;
using namespace Qt::StringLiterals;
using namespace tarvolin;

// Test tables hold their cells by meta type, so the "form" column needs EmulatorForm known to it.
// The macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(tarvolin::EmulatorForm)

namespace {

// Handed to the insert functions as the folder separator, so that the expected paths read the same
// on each platform.
const QChar kSlash = u'/';

// The item of lstCmd(list) whose label is the given one.
QString itemLabelled(int list, const QString& label)
{
    // The first match wins. The list number matters because a label is looked up in that one list,
    // and an index outside optionLists() is not checked here.
    for (const QString& item : optionLists()[list].items) {
        if (item.section(u'\t', 0, 0) == label)
            return item;
    }
    // Aborts the whole run: a label missing from the palette means that the table is out of date.
    // qFatal does not return, so no value is needed after it.
    qFatal("no item %s", qPrintable(label));
}

// PATH for the life of a test, restored after it.
class SearchPath {
public:
    // The member initialiser saves the old value before the body overwrites it; the order matters,
    // since the destructor can only give back what was read first. The folders are joined with a
    // colon, the Unix separator, which suits the one test that uses this class.
    explicit SearchPath(const QStringList& folders)
        : m_before(qgetenv("PATH"))
    {
        qputenv("PATH", folders.join(u':').toLocal8Bit());
    }
    // Runs also when a failed QCOMPARE or QVERIFY returns early from the test, so later tests
    // don't see the changed PATH.
    ~SearchPath() { qputenv("PATH", m_before); }

private:
    QByteArray m_before;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot with the suffix _data fills the table for
// the slot of the same name, which then runs once per row. QFETCH and QTEST find a column by its
// name, so the names and types in addColumn must match those used in the test body.
class TestEmulatorForms : public QObject {
    Q_OBJECT

private slots:
    // Each word where it stands and as the start gives it: the text between the places is the
    // user's, kept as written when one word is replaced.
    void lineWordsFollowTheStartsSplit_data()
    {
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("values");
        // Two blanks part the first words, so the second word starts at 8 (six letters and two
        // blanks). A position computed by counting single blanks would cut the wrong text.
        QTest::newRow("plain words")
            << u"fs-uae  --a=1 b"_s << QStringList { "fs-uae", "--a=1", "b" }
            << QStringList { "fs-uae", "--a=1", "b" };
        // The quotes begin in the middle of the word, after the equals sign. They belong to the
        // text of the word but not to its value, and the blank between them does not end it.
        QTest::newRow("a quoted path")
            << u"fs-uae --floppy_drive_0=\"/My Disks/a.adf\" -x"_s
            << QStringList { "fs-uae", "--floppy_drive_0=\"/My Disks/a.adf\"", "-x" }
            << QStringList { "fs-uae", "--floppy_drive_0=/My Disks/a.adf", "-x" };
#ifndef Q_OS_WIN
        // After C++ unescaping the line holds a backslash before each inner quote. The escaped
        // quotes stay in the value without their backslashes, and the apostrophe within double
        // quotes opens nothing.
        QTest::newRow("a quote escaped inside quotes")
            << u"uae -0 \"/tmp/My \\\"Best\\\" Disk's/a.adf\" -1 b"_s
            << QStringList { "uae", "-0", "\"/tmp/My \\\"Best\\\" Disk's/a.adf\"", "-1", "b" }
            << QStringList { "uae", "-0", "/tmp/My \"Best\" Disk's/a.adf", "-1", "b" };
        // Between single quotes a double quote is an ordinary character, and outside quotes a
        // backslash keeps the blank after it in the word. These rows hold for platforms other than
        // Windows.
        QTest::newRow("single quotes and an escaped blank")
            << u"uae 'a \"b' c\\ d"_s << QStringList { "uae", "'a \"b'", "c\\ d" }
            << QStringList { "uae", "a \"b", "c d" };
        // Reading stops at the # that begins a word, so "-1 b.adf" gives no words at all, neither
        // in texts nor in values.
        QTest::newRow("a comment")
            << u"uae -0 a.adf #-1 b.adf"_s << QStringList { "uae", "-0", "a.adf" }
            << QStringList { "uae", "-0", "a.adf" };
#endif
    }
    void lineWordsFollowTheStartsSplit()
    {
        QFETCH(QString, cmdline);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, values);
        QStringList gotTexts;
        QStringList gotValues;
        for (const LineWord& word : lineWords(cmdline)) {
            // Cutting the line by start and length proves the positions themselves, which an edit
            // relies on to replace one word and leave its surroundings alone.
            gotTexts << cmdline.mid(word.start, word.length);
            gotValues << word.value;
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotValues, values);
        // lineWords and splitCommandLine must agree on every row: if they split differently, an
        // edit would change another word than the one a start passes on.
        QCOMPARE(splitCommandLine(cmdline), values);
    }

    void formFollowsTheProgramWord_data()
    {
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<EmulatorForm>("form");

        const auto fs = EmulatorForm::FsUae;
        const auto classic = EmulatorForm::Classic;
        const auto winUae = EmulatorForm::WinUae;
        QTest::newRow("fs-uae") << u"fs-uae --chip_memory=512"_s << fs;
        QTest::newRow("bare fs-uae") << u"fs-uae"_s << fs;
        QTest::newRow("folder and upper case") << u"/usr/bin/FS-UAE "_s << fs;
        QTest::newRow("exe") << u"fs-uae.exe -x"_s << fs;
        // Backslashes part folders here on every platform, as the row is not tied to Windows. A
        // folder is called FS-UAE too, but the last part of the path, without its .EXE and in any
        // letter case, is what counts.
        QTest::newRow("windows folder, EXE")
            << u"\"C:\\FS-UAE\\Windows\\x86-64\\FS-UAE.EXE\" "_s << fs;
        QTest::newRow("quoted path with spaces")
            << u"\"/opt/My Emulators/fs-uae\" --chip_memory=512"_s << fs;
        QTest::newRow("leading spaces") << u"   fs-uae "_s << fs;
        // The open quote lies behind the program word and must not spoil it, so the form stays the
        // same while the user is still typing the path.
        QTest::newRow("a quote still open after the program, as while typing")
            << u"fs-uae --floppy_drive_0=\"/home/me/My Ga"_s << fs;
        QTest::newRow("uae") << u"uae -c 1"_s << classic;
        QTest::newRow("winuae.exe") << u"winuae.exe -0 a.adf"_s << winUae;
        QTest::newRow("winuae64.exe in a folder, upper case")
            << u"\"C:\\Program Files\\WinUAE\\WINUAE64.EXE\" -f 1"_s << winUae;
        QTest::newRow("winuae without .exe") << u"/opt/winuae "_s << winUae;
        QTest::newRow("uae.exe") << u"uae.exe -s 2"_s << classic;
        // The name is compared whole: beginning with "winuae" is not enough to get the WinUAE
        // form.
        QTest::newRow("another WinUAE-named program") << u"winuae-launcher.exe "_s << classic;
        QTest::newRow("empty") << QString() << classic;
        QTest::newRow("only spaces") << u"   "_s << classic;
        QTest::newRow("quoted path with spaces, other program")
            << u"\"/opt/fs-uae things/uae\" -c 1"_s << classic;
        // The folder is cut off before the comparison, so "/opt/fs-uae/uae" is judged as "uae"
        // alone.
        QTest::newRow("fs-uae only in a folder") << u"/opt/fs-uae/uae "_s << classic;
        QTest::newRow("fs-uae as an argument") << u"uae fs-uae"_s << classic;
        QTest::newRow("the launcher of fs-uae") << u"fs-uae-launcher "_s << classic;
        // An .exe is dropped only at the very end of the name; here the rest stays
        // "fs-uae.exe.bak", which matches no known program.
        QTest::newRow("exe not at the end") << u"fs-uae.exe.bak"_s << classic;
        // With no blank to end it, the program word is "fs-uae--chip_memory=512". This is why
        // edits have to keep a blank after the program.
        QTest::newRow("glued to the first option") << u"fs-uae--chip_memory=512 "_s << classic;
    }
    void formFollowsTheProgramWord()
    {
        QFETCH(QString, cmdline);
        QTEST(emulatorForm(cmdline), "form");
        // Asks the same question of the program word after splitting, so both ways must agree.
        // value(0) gives an empty string where the line has no words, which must count as classic;
        // at(0) would be out of range there.
        QTEST(programForm(splitCommandLine(cmdline).value(0)), "form");
    }

    void fsUaeFragmentsOfThePalette_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("fragment"); // empty: no fs-uae option

        // The FS-UAE sizes are in KB, so 512k is 512 and 2 MB is 2048. Each fragment ends in one
        // blank, which keeps the next one apart.
        QTest::newRow("512k chip") << 0 << u"512k ChipRAM"_s << u"--chip_memory=512 "_s;
        QTest::newRow("1 MB chip") << 0 << u"1 MB ChipRAM"_s << u"--chip_memory=1024 "_s;
        QTest::newRow("2 MB chip") << 0 << u"2 MB ChipRAM"_s << u"--chip_memory=2048 "_s;
        QTest::newRow("1 MB fast") << 0 << u"1 MB FastRAM"_s << u"--fast_memory=1024 "_s;
        QTest::newRow("8 MB fast") << 0 << u"8 MB FastRAM"_s << u"--fast_memory=8192 "_s;
        // The size decides the key: 8 MB is still --fast_memory=8192, while 16 MB goes to
        // --zorro_iii_memory as 16 * 1024 = 16384.
        QTest::newRow("16 MB fast") << 0 << u"16 MB FastRAM"_s << u"--zorro_iii_memory=16384 "_s;
        QTest::newRow("256k slow") << 0 << u"256k SlowRAM"_s << QString();
        QTest::newRow("512k slow") << 0 << u"512k SlowRAM"_s << u"--slow_memory=512 "_s;
        QTest::newRow("1 MB slow") << 0 << u"1 MB SlowRAM"_s << u"--slow_memory=1024 "_s;
        // The ports count from 1 in the label and from 0 in the device name: COM1 becomes ttyS0,
        // COM4 becomes ttyS3, and LPT2 becomes lp1.
        QTest::newRow("COM1") << 1 << u"Serial COM1"_s << u"--serial_port=/dev/ttyS0 "_s;
        QTest::newRow("COM4") << 1 << u"Serial COM4"_s << u"--serial_port=/dev/ttyS3 "_s;
        QTest::newRow("LPT2") << 1 << u"Parallel LPT2"_s << u"--parallel_port=/dev/lp1 "_s;
        QTest::newRow("no sound") << 2 << u"No Sound"_s << u"--uae_sound_output=none "_s;
        // As this entry and 256k slow memory share their classic text, the text alone can't pick
        // the fragment. formFragment needs the list number: list 0 gives nothing for it, list 2
        // gives these two options.
        QTest::newRow("sound 1, the same text as 256k slow")
            << 2 << u"Sound acc. 1"_s
            << u"--uae_sound_output=interrupts --uae_sound_channels=mono "_s;
        QTest::newRow("sound 3") << 2 << u"Sound acc. 3"_s
                                 << u"--uae_sound_output=exact --uae_sound_channels=mono "_s;
        QTest::newRow("sound 2 stereo")
            << 2 << u"Sound acc. 2 stereo"_s
            << u"--uae_sound_output=normal --uae_sound_channels=stereo "_s;
        QTest::newRow("16 bit") << 2 << u"Use 16bit Sound"_s << QString();
        QTest::newRow("44 kHz") << 2 << u"Use 44khz Sound"_s << u"--audio_frequency=44100 "_s;
        QTest::newRow("no HD fastmem") << 3 << u"No HD&Fastmem"_s << QString();
        QTest::newRow("immediate blits")
            << 3 << u"Immediate Blits"_s << u"--uae_immediate_blits=true "_s;
        QTest::newRow("32 bit blits") << 3 << u"32bit Blits"_s << QString();
        QTest::newRow("imm. 32 bit blits") << 3 << u"Imm. 32bit Blits"_s << QString();
        QTest::newRow("framerate 1") << 4 << u"Framerate 1"_s << u"--uae_gfx_framerate=1 "_s;
        QTest::newRow("framerate 6") << 4 << u"Framerate 6"_s << u"--uae_gfx_framerate=6 "_s;
        QTest::newRow("window") << 4 << u"Use window, no Screen"_s << u"--fullscreen=0 "_s;
        QTest::newRow("gfx replacement") << 4 << u"Use GFX-Replacement"_s << QString();
        QTest::newRow("CPU speed") << 5 << u"CPU speed 4"_s << QString();
        QTest::newRow("comment") << 5 << u"(default=4)"_s << QString();
        // The name of the second joystick holds a blank, so its value has to be quoted to stay one
        // argument.
        QTest::newRow("two joysticks")
            << 6 << u"Joy0+Joy1"_s
            << u"--joystick_port_0=joystick --joystick_port_1=\"joystick #2\" "_s;
        QTest::newRow("mouse and keyboard")
            << 6 << u"Mouse+KeyB"_s << u"--joystick_port_0=mouse --joystick_port_1=keyboard "_s;
        // Port 1 gets no device but is still put in joystick mode, and the keypad keys are then
        // bound to its actions: 8, 2, 4 and 6 steer and 0 fires. Without the mode option the port
        // would have only the setting "nothing".
        QTest::newRow("keypad as joystick 1")
            << 6 << u"Mouse+KeyA"_s
            << u"--joystick_port_0=mouse --joystick_port_1=nothing --joystick_port_1_mode=joystick "
               "--keyboard_key_kp8=action_joy_1_up --keyboard_key_kp2=action_joy_1_down "
               "--keyboard_key_kp4=action_joy_1_left --keyboard_key_kp6=action_joy_1_right "
               "--keyboard_key_kp0=action_joy_1_fire_button "_s;
        // The three parts of the entry become separate options: 320 the width, 256 the height, and
        // the letters the rest. The l adds --low_resolution=1, and without a d the line doubling
        // is written as 0 and not left out.
        QTest::newRow("low resolution")
            << 7 << u"320:256:xyl"_s
            << u"--window_width=320 --window_height=256 --low_resolution=1 --line_doubling=0 "_s;
        QTest::newRow("640x240, single lines")
            << 7 << u"640:240:xy"_s
            << u"--window_width=640 --window_height=240 --line_doubling=0 "_s;
        // The d turns line doubling on, and without an l no --low_resolution is written.
        QTest::newRow("doubled lines")
            << 7 << u"800:600:d"_s
            << u"--window_width=800 --window_height=600 --line_doubling=1 "_s;
    }
    void fsUaeFragmentsOfThePalette()
    {
        QFETCH(int, list);
        QFETCH(QString, label);
        QFETCH(QString, fragment);
        const std::optional<QString> got
            = formFragment(EmulatorForm::FsUae, list, itemLabelled(list, label));
        // An entry without a counterpart and an entry with an empty fragment look the same here,
        // so an empty cell in the table stands for both.
        QCOMPARE(got.value_or(QString()), fragment);
    }

    // What today's WinUAE reads for each entry, as its source says (tonioni/WinUAE: main.cpp
    // parse_cmdline, cfgfile.cpp parse_cmdline_option, the option names and value tables of
    // cfgfile.cpp). Empty: greyed, WinUAE has nothing of that meaning.
    void winUaeFragmentsOfThePalette_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("fragment");
        // parse_cmdline_option: case 'c': chipmem.size = _tstoi(arg) * 0x80000.
        QTest::newRow("512k chip") << 0 << u"512k ChipRAM"_s << u"-c 1 "_s;
        // 4 steps of 0x80000 bytes make 0x200000, which is 2 MB.
        QTest::newRow("2 MB chip") << 0 << u"2 MB ChipRAM"_s << u"-c 4 "_s;
        // case 'F': fastmem[0].size = _tstoi(arg) * 0x100000; fixup_prefs: "Unsupported fastmem
        // size" above 0x800000.
        QTest::newRow("8 MB fast") << 0 << u"8 MB FastRAM"_s << u"-F 8 "_s;
        // 16 * 0x100000 is 0x1000000, above the limit of 0x800000, so the entry has to be greyed
        // and not written as "-F 16".
        QTest::newRow("16 MB fast") << 0 << u"16 MB FastRAM"_s << QString();
        // parse_cmdline: "-s": cfgfile_parse_line(&currprefs, argv[++i], 0), one key=value line;
        // cfgfile_intval(..., "bogomem_size", ..., 0x40000): 256 KB steps; fixup_prefs: bogomem
        // of 0x80000, 0x100000, 0x180000 or 0x1c0000 only.
        QTest::newRow("256k slow") << 0 << u"256k SlowRAM"_s << QString();
        // 2 steps of 0x40000 bytes make 0x80000, or 512 KB, and 4 steps make 0x100000, or 1 MB.
        // One step, 256 KB, is not among the accepted sizes, which is why the entry before this
        // one stays empty.
        QTest::newRow("512k slow") << 0 << u"512k SlowRAM"_s << u"-s bogomem_size=2 "_s;
        QTest::newRow("1 MB slow") << 0 << u"1 MB SlowRAM"_s << u"-s bogomem_size=4 "_s;
        // "case 'I'" is commented out of parse_cmdline_option: -I COM1 is an unknown option.
        QTest::newRow("COM1") << 1 << u"Serial COM1"_s << u"-s serial_port=COM1 "_s;
        QTest::newRow("COM4") << 1 << u"Serial COM4"_s << u"-s serial_port=COM4 "_s;
        // case 'p': _tcsncpy(p->prtname, arg, 255).
        QTest::newRow("LPT1") << 1 << u"Parallel LPT1"_s << u"-p LPT1 "_s;
        // soundmode1[] = { "none", "interrupts", "normal", "exact" }; stereomode[] = { "mono",
        // "stereo", ... } for "sound_channels".
        QTest::newRow("no sound") << 2 << u"No Sound"_s << u"-s sound_output=none "_s;
        // Each -s takes a single key=value line, so an entry that sets two keys needs -s twice.
        QTest::newRow("sound 1") << 2 << u"Sound acc. 1"_s
                                 << u"-s sound_output=interrupts -s sound_channels=mono "_s;
        QTest::newRow("sound 3") << 2 << u"Sound acc. 3"_s
                                 << u"-s sound_output=exact -s sound_channels=mono "_s;
        QTest::newRow("sound 2 stereo") << 2 << u"Sound acc. 2 stereo"_s
                                        << u"-s sound_output=normal -s sound_channels=stereo "_s;
        // case 'b': bogomem.size = _tstoi(arg) * 0x40000 (4 MB, refused); "sound_bits" is in
        // obsolete[].
        QTest::newRow("16 bit") << 2 << u"Use 16bit Sound"_s << QString();
        // case 'R': p->gfx_framerate = _tstoi(arg); cfgfile_parse_host: cfgfile_intval(...,
        // "sound_frequency", &p->sound_freq, 1).
        QTest::newRow("44 kHz") << 2 << u"Use 44khz Sound"_s << u"-s sound_frequency=44100 "_s;
        // 'a', 'X', 'Q' are in no case of parse_cmdline_option; 'Q' takes no argument, so "-1"
        // would be read as DF1:.
        QTest::newRow("no HD fastmem") << 3 << u"No HD&Fastmem"_s << QString();
        QTest::newRow("C1081") << 3 << u"Emulate C1081"_s << QString();
        QTest::newRow("no Pentium") << 3 << u"No Pentium-CPU"_s << QString();
        // case 'n': if (_tcschr(arg, 'i') != 0) p->immediate_blits = 1; "32bit_blits" obsolete.
        QTest::newRow("immediate blits") << 3 << u"Immediate Blits"_s << u"-n i "_s;
        QTest::newRow("32 bit blits") << 3 << u"32bit Blits"_s << QString();
        // The i is what counts: "3i" contains it and so still asks for immediate blits, while the
        // plain 32 bit entry has no i and is left with nothing WinUAE would act on.
        QTest::newRow("imm. 32 bit blits") << 3 << u"Imm. 32bit Blits"_s << u"-n 3i "_s;
        // parse_cmdline: "-f": target_cfgfile_load(&currprefs, txt, ...), a configuration
        // file; cfgfile_intval(..., "gfx_framerate", &p->gfx_framerate, 1).
        QTest::newRow("framerate 1") << 4 << u"Framerate 1"_s << u"-s gfx_framerate=1 "_s;
        QTest::newRow("framerate 6") << 4 << u"Framerate 6"_s << u"-s gfx_framerate=6 "_s;
        // case 'W': parse_hardfile_spec(p, arg); fullmodes[] = { "false", "true", "fullwindow" }
        // for "gfx_fullscreen_amiga".
        QTest::newRow("window") << 4 << u"Use window, no Screen"_s
                                << u"-s gfx_fullscreen_amiga=false "_s;
        // "case 'g'" is commented out; "gfxlib_replacement" is obsolete.
        QTest::newRow("gfx replacement") << 4 << u"Use GFX-Replacement"_s << QString();
        // case 'w': p->m68k_speed = _tstoi(arg).
        QTest::newRow("CPU speed") << 5 << u"CPU speed 4"_s << u"-w 4 "_s;
        // This entry is a remark within the list and no option, so it gives no fragment in any
        // form tested here.
        QTest::newRow("comment") << 5 << u"(default=4)"_s << QString();
        // case 'J': parse_joy_spec(p, arg); case 'O': parse_gfx_specs(p, arg).
        QTest::newRow("joysticks") << 6 << u"Joy0+Joy1"_s << u"-J 01 "_s;
        QTest::newRow("screen mode") << 7 << u"640:256:xy"_s << u"-O 640:256:xy "_s;
    }
    void winUaeFragmentsOfThePalette()
    {
        QFETCH(int, list);
        QFETCH(QString, label);
        QFETCH(QString, fragment);
        const QString item = itemLabelled(list, label);
        QCOMPARE(formFragment(EmulatorForm::WinUae, list, item).value_or(QString()), fragment);
        // A double-click writes it, or nothing where it is greyed.
        const std::optional<CmdlineEdit> edit = toggleItem(u"winuae.exe "_s, list, item);
        // A greyed entry gives no edit at all, which is compared as an empty string. Otherwise the
        // fragment must land right behind "winuae.exe " with nothing added between them.
        QCOMPARE(edit ? applyEdit(u"winuae.exe "_s, *edit) : QString(),
            fragment.isEmpty() ? QString() : u"winuae.exe "_s + fragment);
        // What the toggle writes must also be recognised as present, or the next double-click
        // would add it again and not take it out. Empty fragments are left out, as there is
        // nothing to find.
        if (!fragment.isEmpty())
            QVERIFY(itemOnLine(u"winuae.exe "_s + fragment, list, item));
    }

    // Toggled by their text, as on classic lines: no entry's text stands inside another's.
    void noWinUaeFragmentStandsInsideAnother()
    {
        // A set merges entries that write the same text, so only different fragments are compared
        // below.
        QSet<QString> fragments;
        for (int list = 0; list < kOptionListCount; ++list) {
            for (const QString& item : optionLists()[list].items) {
                // Looks only at the fragments that begin with "-s ", the ones that set a key. The
                // blank at the end closes the value: "-s gfx_framerate=1 " would not be found
                // within a line that sets 10.
                if (const auto fragment = formFragment(EmulatorForm::WinUae, list, item);
                    fragment && fragment->startsWith(u"-s "_s))
                    fragments.insert(*fragment);
            }
        }
        // Compares each ordered pair, since containment works in one direction only; a fragment is
        // allowed to equal itself.
        for (const QString& a : fragments) {
            for (const QString& b : fragments)
                QVERIFY2(a == b || !b.contains(a), qPrintable(a + u"in "_s + b));
        }
    }

    // The palette itself is written in classic options, so for this form formFragment has to hand
    // on what optionFragment reads from the entry, without translating it. Walking all lists
    // covers entries added later too.
    void classicFormWritesEachItemsOwnText()
    {
        for (int list = 0; list < kOptionListCount; ++list) {
            for (const QString& item : optionLists()[list].items)
                QCOMPARE(formFragment(EmulatorForm::Classic, list, item), optionFragment(item));
        }
    }

    // The toggle is textual: were one entry's options inside another's, a double-click on it
    // would take a piece out of the other.
    void noFsUaeFragmentStandsInsideAnother()
    {
        QSet<QString> fragments;
        for (int list = 0; list < kOptionListCount; ++list) {
            for (const QString& item : optionLists()[list].items) {
                // Entries without an FS-UAE option are skipped; they give no text that a toggle
                // could search for.
                if (const auto fragment = formFragment(EmulatorForm::FsUae, list, item))
                    fragments.insert(*fragment);
            }
        }
        for (const QString& a : fragments) {
            // Holds the shape that joining fragments relies on: they begin with an option and end
            // in exactly one blank. With none, two fragments would run together; with two, gaps
            // would grow on the line.
            QVERIFY2(
                a.startsWith(u"--"_s) && a.endsWith(u' ') && !a.endsWith(u"  "_s), qPrintable(a));
            for (const QString& b : fragments)
                QVERIFY2(a == b || !b.contains(a), qPrintable(a + u"in "_s + b));
        }
    }

    void fsUaeToggleTakesOutWhatItPutIn()
    {
        // Both entries write --uae_sound_output=normal and differ only in the channels, stereo
        // against mono, so the second pick tests replacement and the third removal.
        const QString stereo = itemLabelled(2, u"Sound acc. 2 stereo"_s);
        const QString mono = itemLabelled(2, u"Sound acc. 2"_s);
        QString line = u"fs-uae "_s;
        line = applyEdit(line, *toggleItem(line, 2, stereo));
        // The line already holds the same two keys, so mono takes the place of stereo. Appending
        // would leave both values on the line.
        line = applyEdit(line, *toggleItem(line, 2, mono));
        QCOMPARE(line, u"fs-uae --uae_sound_output=normal --uae_sound_channels=mono "_s);
        // The entry now matches the line, so the same call takes both of its options out again and
        // leaves the program with its blank.
        line = applyEdit(line, *toggleItem(line, 2, mono));
        QCOMPARE(line, u"fs-uae "_s);
        // 256k slow memory has no fs-uae option, and no longer shares the sound's text.
        QVERIFY(!toggleItem(line, 0, itemLabelled(0, u"256k SlowRAM"_s)));
        QVERIFY(!toggleItem(u"fs-uae "_s, 5, itemLabelled(5, u"(default=4)"_s)));
        // The same entries on a classic line keep their shared text.
        QCOMPARE(toggleItem(u"uae -s 1 "_s, 0, itemLabelled(0, u"256k SlowRAM"_s))->kind,
            CmdlineEdit::Kind::Remove);
    }

    void fileButtonsWriteTheLinesForm_data()
    {
        // Buttons 0 to 3 stand for the floppy drives and 4 for the ROM. The text column shows what
        // is written and the arguments column what a start makes of it, so wrong quoting shows up
        // even where the text looks right.
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("appended");
        QTest::addColumn<QStringList>("arguments"); // of the appended part, as a start splits it

        const QString fs = u"fs-uae "_s;
        QTest::newRow("DF0") << fs << 0 << u"/home/me/adf"_s << u"a.adf"_s
                             << u"--floppy_drive_0=/home/me/adf/a.adf "_s
                             << QStringList { u"--floppy_drive_0=/home/me/adf/a.adf"_s };
        // Only the value is quoted, so the key stays readable at the start of the word, and the
        // whole still splits into one argument with the blank in it.
        QTest::newRow("DF3, quoted after the =")
            << fs << 3 << u"/home/me/My Games"_s << u"a.adf"_s
            << u"--floppy_drive_3=\"/home/me/My Games/a.adf\" "_s
            << QStringList { u"--floppy_drive_3=/home/me/My Games/a.adf"_s };
        // A double quote within a quoted value is written differently on the two kinds of
        // platform, tripled on Windows and with a backslash elsewhere. Both have to split back to
        // the same file name.
        QTest::newRow("double quote in the name")
            << fs << 1 << u"/adf"_s << u"say \"hi\".adf"_s
#ifdef Q_OS_WIN
            << u"--floppy_drive_1=\"/adf/say \"\"\"hi\"\"\".adf\" "_s
#else
            << u"--floppy_drive_1=\"/adf/say \\\"hi\\\".adf\" "_s
#endif
            << QStringList { u"--floppy_drive_1=/adf/say \"hi\".adf"_s };
        QTest::newRow("ROM") << fs << 4 << u"/roms"_s << u"kick 3.1.rom"_s
                             << u"--kickstart_file=\"/roms/kick 3.1.rom\" "_s
                             << QStringList { u"--kickstart_file=/roms/kick 3.1.rom"_s };
        // The folder equals the launcher folder that the test passes to insertFile, and the path
        // is still written in full.
        QTest::newRow("next to Tarvolin: with its folder")
            << fs << 0 << u"/opt/uae"_s << u"a.adf"_s << u"--floppy_drive_0=/opt/uae/a.adf "_s
            << QStringList { u"--floppy_drive_0=/opt/uae/a.adf"_s };
        // An empty file name means that nothing is selected: the line comes back unchanged, with
        // the caret at its end.
        QTest::newRow("no file selected: nothing")
            << fs << 2 << u"/opt/uae"_s << QString() << QString() << QStringList {};
        // The same button gives two arguments on a classic line, the option and the path, where
        // FS-UAE takes one. The path is therefore quoted as a word of its own.
        QTest::newRow("classic line stays classic")
            << u"uae "_s << 3 << u"/home/me/My Games"_s << u"a.adf"_s
            << u"-3 \"/home/me/My Games/a.adf\" "_s
            << QStringList { u"-3"_s, u"/home/me/My Games/a.adf"_s };
        // With no program word the form is classic, so the ROM button writes -r.
        QTest::newRow("empty line is classic")
            << QString() << 4 << u"/r"_s << u"k.rom"_s << u"-r /r/k.rom "_s
            << QStringList { u"-r"_s, u"/r/k.rom"_s };
    }
    void fileButtonsWriteTheLinesForm()
    {
        QFETCH(QString, cmdline);
        QFETCH(int, button);
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        QFETCH(QString, appended);
        QFETCH(QStringList, arguments);
        const CmdlineInsertion result
            = insertFile(cmdline, button, folder, fileName, u"/opt/uae"_s, kSlash);
        QCOMPARE(result.text, cmdline + appended);
        QCOMPARE(result.caret, result.text.size());
        // Splits the appended part alone, which works because it ends outside any quotes and
        // begins a new word.
        QCOMPARE(splitCommandLine(appended), arguments);
    }

    void addPathMountsTheLowestFreeHardDrive_data()
    {
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("appended");
        QTest::addColumn<QStringList>("arguments"); // with WORK typed at the caret

        // One folder becomes two options, the mount and its label. The label is left empty for the
        // user to fill in.
        QTest::newRow("first") << u"fs-uae "_s << u"/home/me/hd"_s
                               << u"--hard_drive_0=/home/me/hd --hard_drive_0_label= "_s
                               << QStringList { u"--hard_drive_0=/home/me/hd"_s,
                                      u"--hard_drive_0_label=WORK"_s };
        QTest::newRow("spaces quoted after the =")
            << u"fs-uae "_s << u"/home/me/My Games"_s
            << u"--hard_drive_0=\"/home/me/My Games\" --hard_drive_0_label= "_s
            << QStringList { u"--hard_drive_0=/home/me/My Games"_s,
                   u"--hard_drive_0_label=WORK"_s };
        // Drive 0 is in use, so both the mount and the label take number 1; the two numbers must
        // match for the label to name this folder.
        QTest::newRow("second") << u"fs-uae --hard_drive_0=/a --hard_drive_0_label=A "_s << u"/b"_s
                                << u"--hard_drive_1=/b --hard_drive_1_label= "_s
                                << QStringList { u"--hard_drive_1=/b"_s,
                                       u"--hard_drive_1_label=WORK"_s };
    }
    void addPathMountsTheLowestFreeHardDrive()
    {
        QFETCH(QString, cmdline);
        QFETCH(QString, folder);
        QFETCH(QString, appended);
        QFETCH(QStringList, arguments);
        const CmdlineInsertion result = insertPath(cmdline, folder);
        // Appends and leaves the text before it untouched, also where that already mounts another
        // drive.
        QCOMPARE(result.text, cmdline + appended);
        // The caret waits right after "label=" for the volume's name.
        QCOMPARE(result.text.left(result.caret), (cmdline + appended).chopped(1));
        QString typed = result.text;
        // Types a name where the caret waits, for example "--hard_drive_0_label=WORK ". The blank
        // behind the caret keeps the name apart from whatever is added later.
        typed.insert(result.caret, u"WORK"_s);
        // Skips as many words as the old line had, 1 for "fs-uae " and 3 for the row with drive 0
        // mounted, and so compares only what was added.
        QCOMPARE(splitCommandLine(typed).mid(splitCommandLine(cmdline).size()), arguments);
    }

    void lowestFreeDrives_data()
    {
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<int>("floppy");
        QTest::addColumn<int>("hardDrive");

        // Without a program or any options both answers are 0, the first drive.
        QTest::newRow("empty") << QString() << 0 << 0;
        QTest::newRow("fs-uae DF0") << u"fs-uae --floppy_drive_0=a.adf "_s << 1 << 0;
        // The key alone occupies the drive, even with no value behind it.
        QTest::newRow("fs-uae DF0 empty value") << u"fs-uae --floppy_drive_0= "_s << 1 << 0;
        QTest::newRow("fs-uae DF1 only") << u"fs-uae --floppy_drive_1=b "_s << 0 << 0;
        // With all four drives taken the answer is 0 again and no error, so the next disk goes to
        // DF0:. A caller can't tell this case from an empty line by the result.
        QTest::newRow("fs-uae all floppies")
            << u"fs-uae --floppy_drive_0=a --floppy_drive_1=b --floppy_drive_2=c "
               "--floppy_drive_3=d "_s
            << 0 << 0;
        // Classic drive options count as well: -0 and -1 are taken, so the next floppy is 2.
        QTest::newRow("classic -0 and -1") << u"uae -0 a -1 b "_s << 2 << 0;
        // The quotes enclose the whole option here, so the key is found only after splitting; a
        // search of the raw line for " --floppy_drive_0" would miss it.
        QTest::newRow("quoted value with spaces")
            << u"fs-uae \"--floppy_drive_0=/My Disks/a.adf\" "_s << 1 << 0;
        // A key counts only at the start of a word. The whole word is the value of --hard_drive_0,
        // so hard drive 0 is taken and no floppy is.
        QTest::newRow("floppy_drive_0 inside a path is no drive")
            << u"fs-uae --hard_drive_0=/x--floppy_drive_0=/y "_s << 0 << 1;
        // The key must match to its end: a longer key that begins with floppy_drive_0 does not
        // occupy the drive.
        QTest::newRow("floppy_drive_0_sound is no drive")
            << u"fs-uae --floppy_drive_0_sound=off "_s << 0 << 0;
        // A label without a mount still reserves its number; otherwise a new folder would end up
        // under a name meant for another one.
        QTest::newRow("label alone takes its drive")
            << u"fs-uae --hard_drive_0_label=A "_s << 0 << 1;
        QTest::newRow("keys in any letter case, dashes as underscores")
            << u"fs-uae --Floppy-Drive-0=a --HARD_DRIVE-0_Label=A "_s << 1 << 1;
        // The answer is the first gap and not one past the highest number: 0 and 2 are in use, so
        // it is 1.
        QTest::newRow("hard drives 0 and 2")
            << u"fs-uae --hard_drive_0=/a --hard_drive_2=/c "_s << 0 << 1;
        // The number is read whole: a comparison by prefix would take hard_drive_10 for drive 1
        // and answer 2.
        QTest::newRow("hard_drive_10 is not 1")
            << u"fs-uae --hard_drive_0=/a --hard_drive_10=/x "_s << 0 << 1;
        QString all = u"fs-uae "_s;
        // arg() fills both places marked %1, so i = 3 adds "--hard_drive_3=/d3 ".
        for (int i = 0; i < kFsUaeHardDriveCount; ++i)
            all += u"--hard_drive_%1=/d%1 "_s.arg(i);
        // As with the floppies, a full set falls back to 0.
        QTest::newRow("all ten hard drives") << all << 0 << 0;
    }
    void lowestFreeDrives()
    {
        QFETCH(QString, cmdline);
        QTEST(lowestFreeFloppy(cmdline), "floppy");
        QTEST(lowestFreeHardDrive(cmdline), "hardDrive");
    }

    // Two disks at once are one game: they take the place of the disk the line held.
    void droppedFloppiesFormTheSwapList()
    {
        // Each item is a folder flag, a folder and a file name. The first disk replaces x.adf in
        // DF0:, both disks are listed as images 0 and 1 in the order dropped, and the folder,
        // which has no file name, is mounted as a hard drive.
        const CmdlineInsertion result = insertDropped(u"fs-uae --floppy_drive_0=x.adf "_s,
            { { false, u"/My Disks"_s, u"a.adf"_s }, { false, u"/My Disks"_s, u"b.adf"_s },
                { true, u"/hd"_s, {} } },
            u"/opt/uae"_s, kSlash);
        const QString expected = u"fs-uae --floppy_drive_0=\"/My Disks/a.adf\" "
                                 "--floppy_image_0=\"/My Disks/a.adf\" "
                                 "--floppy_image_1=\"/My Disks/b.adf\" "
                                 "--hard_drive_0=/hd --hard_drive_0_label= "_s;
        QCOMPARE(result.text, expected);
        // The folder came last, so the caret stands before the final blank, ready for the volume
        // name, and not at the end of the line.
        QCOMPARE(result.caret, expected.size() - 1);
    }

    // "&exe" writes a program by its bare name where a start would find that very file so.
    void programOnThePathGoesInByName()
    {
#ifdef Q_OS_WIN
        // QSKIP leaves the test at once, so nothing below runs on Windows.
        QSKIP("written for Unix programs and symbolic links; not yet made for Windows");
#endif
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir d(dir.path());
        for (const char* sub : { "bin", "later", "launcher" })
            QVERIFY(d.mkdir(QLatin1String(sub)));
        // A second way to the bin folder that is not on PATH itself, to test that files are
        // compared and not the spelling of their paths.
        QVERIFY(QFile::link(d.filePath("bin"), d.filePath("link")));
        writeScript(d.filePath("bin/emu"));
        writeScript(d.filePath("later/emu"));
        writeScript(d.filePath("later/other"));
        writeScript(d.filePath("launcher/emu2"));
        writeScript(d.filePath("bin/emu2"));
        // Opening for writing creates an empty file without execute permission, and the temporary
        // QFile closes it at the end of the statement.
        QFile(d.filePath("bin/plain")).open(QIODevice::WriteOnly);
        // bin comes before later, so "emu", which is in both, is found in bin. The launcher folder
        // is left out on purpose, as it is searched without being on PATH. Declared after dir,
        // this object goes first, so PATH is restored before the folders are deleted.
        const SearchPath path({ d.filePath("bin"), d.filePath("later") });
        const QString launcher = d.filePath("launcher");

        // Button 5 inserts a program. The line is empty, so the result is just the program word
        // and its blank, with or without the folder.
        const auto program = [&](const QString& folder, const QString& name) {
            return insertFile(u""_s, 5, folder, name, launcher, kSlash).text;
        };
        // The first "emu" on PATH is this very file, so the bare name is enough.
        QCOMPARE(program(d.filePath("bin"), u"emu"_s), u"emu "_s);
        QCOMPARE(program(d.filePath("link"), u"emu"_s), u"emu "_s); // the same file
        // Being in the second folder on PATH does no harm, since no earlier folder holds an
        // "other".
        QCOMPARE(program(d.filePath("later"), u"other"_s), u"other "_s);
        // A start would run the first one on PATH, not this one.
        QCOMPARE(program(d.filePath("later"), u"emu"_s), d.filePath("later/emu") + u' ');
        // A start looks beside the launcher before PATH.
        QCOMPARE(program(d.filePath("bin"), u"emu2"_s), d.filePath("bin/emu2") + u' ');
        // The launcher folder is not on PATH, yet the bare name works because a start looks there
        // first. The copy in bin needed its folder for the same reason.
        QCOMPARE(program(launcher, u"emu2"_s), u"emu2 "_s);
        // Not runnable, so not found on PATH.
        QCOMPARE(program(d.filePath("bin"), u"plain"_s), d.filePath("bin/plain") + u' ');
        // The other buttons keep the folder.
        QCOMPARE(insertFile(u"uae "_s, 0, d.filePath("bin"), u"emu"_s, launcher, kSlash).text,
            u"uae -0 "_s + d.filePath("bin/emu") + u' ');
    }

    void ignoredFsUaeArguments()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Existence is answered from this set and not from the disk, so no files have to be
        // created. One name ends in .ADF to test that the suffix is read in any letter case.
        const QSet<QString> files { dir.filePath("a.adf"), dir.filePath("b.ADF"),
            dir.filePath("game.fs-uae"), dir.filePath("notes.txt") };
        // The order matters for the reasons below: a.adf stands before b.ADF, so it loses DF0: to
        // it, while the configuration file between them takes no drive. missing.adf is not in the
        // set and counts as no file.
        const QStringList arguments { u"-c"_s, u"1"_s, u"--chip_memory=512"_s,
            dir.filePath("a.adf"), u"--"_s, dir.filePath("game.fs-uae"), dir.filePath("b.ADF"),
            dir.filePath("notes.txt"), dir.filePath("missing.adf"), u"--fullscreen"_s };
        const QStringList reasons
            = fsUaeIgnoredArguments(arguments, [&](const QString& p) { return files.contains(p); });
        const QString dash = u"fs-uae ignores it: it takes only --key=value options"_s;
        // One entry per argument, in the same order, and empty where fs-uae uses the argument.
        // "-c" and the bare "--" get the dash reason, the "1" after "-c" is judged on its own as
        // no file, and "--fullscreen" passes without a value.
        QCOMPARE(reasons,
            (QStringList { dash, u"fs-uae ignores it: neither an option nor an existing file"_s,
                QString(), u"fs-uae ignores it: a later disk image takes DF0:"_s, dash, QString(),
                QString(), u"fs-uae ignores it: neither a configuration file nor a disk image"_s,
                u"fs-uae ignores it: neither an option nor an existing file"_s, QString() }));
    }

    // As fs-uae 3.1.66 logs them: "chip_memory = 2048 (ignored)", "floppy_drive_0 = ...
    // (ignored)" for "--floppy-drive-0" given first, and its warning that Zorro III memory needs
    // a CPU with 32-bit addressing.
    void fsUaeIgnoredOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("reasons"); // a word of each reason, or empty
        QTest::newRow("second value of a key") << QStringList {
            u"--chip_memory=512"_s, u"--fast_memory=1024"_s, u"--chip_memory=2048"_s
        } << QStringList { QString(), QString(), u"keeps the first --chip_memory"_s };
        QTest::newRow("- and _ are one key")
            << QStringList { u"--floppy-drive-0=a.adf"_s, u"--floppy_drive_0=b.adf"_s }
            << QStringList { QString(), u"keeps the first --floppy_drive_0"_s };
        // For keys that begin with uae_ the rule is turned round: the earlier option gets the
        // reason and the last one is used.
        QTest::newRow("the last uae_ key counts")
            << QStringList { u"--uae_sound_output=none"_s, u"--uae_sound_output=exact"_s }
            << QStringList { u"a later --uae_sound_output"_s, QString() };
        QTest::newRow("unknown model")
            << QStringList { u"--amiga_model=A1300"_s } << QStringList { u"no such model"_s };
        // No reason is expected, so the model name is compared without regard to letter case.
        QTest::newRow("model in other letter case")
            << QStringList { u"--amiga_model=a1200/020"_s } << QStringList { QString() };
        // No model is given, so the check has to assume the A500, and the reason names it.
        QTest::newRow("zorro III on the default A500")
            << QStringList { u"--zorro_iii_memory=16384"_s }
            << QStringList { u"refuses it on a A500"_s };
        // The model stands after the memory option, and a plain A1200 is still refused: the line
        // has to be read as a whole before a reason is given.
        QTest::newRow("zorro III on an A1200") << QStringList { u"--zorro_iii_memory=16384"_s,
            u"--amiga_model=A1200"_s } << QStringList { u"32-bit model"_s, QString() };
        QTest::newRow("zorro III on an A4000/040") << QStringList { u"--amiga_model=A4000/040"_s,
            u"--zorro_iii_memory=16384"_s } << QStringList { QString(), QString() };
        // The second model is itself ignored, so the A3000 stays in force and the memory is
        // accepted. Judging by the last model would refuse it.
        QTest::newRow("the first model decides") << QStringList {
            u"--amiga_model=A3000"_s, u"--amiga_model=A500"_s, u"--zorro_iii_memory=16384"_s
        } << QStringList { QString(), u"keeps the first --amiga_model"_s, QString() };
    }
    void fsUaeIgnoredOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, reasons);
        // No argument counts as an existing file here, which leaves options alone to be judged.
        const QStringList got
            = fsUaeIgnoredArguments(arguments, [](const QString&) { return false; });
        // Must come before the loop, which reads reasons by the index of got.
        QCOMPARE(got.size(), reasons.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            // contains() is true for an empty string, so an empty cell needs its own check;
            // otherwise a row that expects no reason would pass with any reason at all.
            QVERIFY2(
                reasons.at(i).isEmpty() ? got.at(i).isEmpty() : got.at(i).contains(reasons.at(i)),
                qPrintable(got.at(i)));
        }
    }

    // The rewrite when the program word changes form: each fragment with a counterpart in its
    // place, the rest as it stands; and back again.
    void lineFollowsItsProgram_data()
    {
        QTest::addColumn<QString>("classic");
        QTest::addColumn<QString>("fsUae");
        // "-m WORK:/hd" holds the volume name and the folder in one value. It becomes
        // --hard_drive_0=/hd and --hard_drive_0_label=WORK, and on the way back the two must be
        // joined into one option again, in the same place.
        QTest::newRow("drives, ROM and a mounted folder")
            << u"uae -0 \"/my games/a.adf\" -r /roms/kick.rom -m WORK:/hd -1 b.adf "_s
            << u"fs-uae --floppy_drive_0=\"/my games/a.adf\" --kickstart_file=/roms/kick.rom "
               "--hard_drive_0=/hd --hard_drive_0_label=WORK --floppy_drive_1=b.adf "_s;
        // "-c 4" is 4 * 512 = 2048 KB, and "-s 2:s" becomes two options. On the way back each
        // group has to be recognised as one entry, or parts of it would be left on the classic
        // line.
        QTest::newRow("palette entries, several options as one")
            << u"uae -c 4 -s 2:s -O 320:256:xyl -J Mb -W"_s
            << u"fs-uae --chip_memory=2048 --uae_sound_output=normal --uae_sound_channels=stereo "
               "--window_width=320 --window_height=256 --low_resolution=1 --line_doubling=0 "
               "--joystick_port_0=mouse --joystick_port_1=keyboard --fullscreen=0"_s;
        // "-a" and notes.txt have no counterpart and keep their places between the words that are
        // rewritten, so the order of the line survives in both directions.
        QTest::newRow("the others stay") << u"uae -a -w 4 notes.txt -F 2 "_s
                                         << u"fs-uae -a --uae_cpu_speed=4 notes.txt "
                                            "--fast_memory=2048 "_s;
        // fs-uae's log: set option "cpu_speed" to "4".
        QTest::newRow("CPU speed")
            << u"uae -w 4 -c 1 "_s << u"fs-uae --uae_cpu_speed=4 --chip_memory=512 "_s;
        // The line ends without a blank and must still do so after the rewrite, although the
        // fragments themselves end in one.
        QTest::newRow("CPU speed last")
            << u"uae -F 1 -w 20"_s << u"fs-uae --fast_memory=1024 --uae_cpu_speed=20"_s;
        // Two blanks stand between the options before and after: only the words are replaced.
        QTest::newRow("spacing between options kept")
            << u"uae -c 1  -F 1"_s << u"fs-uae --chip_memory=512  --fast_memory=1024"_s;
        // The value is compared with its blank and its quotes, so "joystick #2" must be read as
        // one word when the line goes back to "-J 01".
        QTest::newRow("quoted joystick name")
            << u"uae -J 01 "_s
            << u"fs-uae --joystick_port_0=joystick --joystick_port_1=\"joystick #2\" "_s;
    }
    void lineFollowsItsProgram()
    {
        QFETCH(QString, classic);
        QFETCH(QString, fsUae);
        // Takes the program from the expected line, up to the first blank. A row with a blank in
        // its program path would be cut short here.
        const QString program = fsUae.section(u' ', 0, 0) + u' ';
        // withProgram changes only the program word, and inForm then rewrites the options, as when
        // a user picks another emulator.
        QCOMPARE(inForm(withProgram(classic, program), EmulatorForm::FsUae), fsUae);
        // The way back must give the classic line exactly, so each row has to be written such that
        // nothing is lost in between.
        QCOMPARE(inForm(withProgram(fsUae, u"uae "_s), EmulatorForm::Classic), classic);
    }

    // A line whose program becomes winuae.exe or winuae64.exe, or leaves it, as between the
    // classic form and FS-UAE's; what WinUAE reads as the classic form stays.
    void lineFollowsWinUae_data()
    {
        QTest::addColumn<QString>("classic");
        QTest::addColumn<QString>("winUae");
        // "-s 3:s" is split over two -s options, and the others turn from letters into keys: "-f
        // 2" into gfx_framerate=2 and "-R 44100" into sound_frequency=44100.
        QTest::newRow("framerate, sound, window, 44 kHz, serial")
            << u"uae -f 2 -s 3:s -W -R 44100 -I COM2 "_s
            << u"winuae.exe -s gfx_framerate=2 -s sound_output=exact -s sound_channels=stereo "
               "-s gfx_fullscreen_amiga=false -s sound_frequency=44100 -s serial_port=COM2 "_s;
        // Of the options only "-s 4" changes. It can be translated because 4 is a slow memory size
        // and no sound mode, unlike 2.
        QTest::newRow("what WinUAE reads stays")
            << u"uae -c 2 -F 4 -0 a.adf -r kick.rom -m WORK:C:\\hd -w 8 -n i -J M0 -s 4 "_s
            << u"winuae64.exe -c 2 -F 4 -0 a.adf -r kick.rom -m WORK:C:\\hd -w 8 -n i -J M0 "
               "-s bogomem_size=4 "_s;
        // "-n 3" lacks the i that WinUAE looks for, so it has no counterpart. It is kept and not
        // dropped, so the way back finds it again.
        QTest::newRow("what has none stays as it stands")
            << u"uae -a -g -b 16 -n 3 "_s << u"winuae.exe -a -g -b 16 -n 3 "_s;
    }
    void lineFollowsWinUae()
    {
        QFETCH(QString, classic);
        QFETCH(QString, winUae);
        const QString program = winUae.section(u' ', 0, 0) + u' ';
        QCOMPARE(inForm(withProgram(classic, program), EmulatorForm::WinUae), winUae);
        QCOMPARE(inForm(withProgram(winUae, u"uae "_s), EmulatorForm::Classic), classic);
    }

    // Between WinUAE and fs-uae by way of the classic form, where "-s 2" means slow memory or
    // sound, and so stays as it is.
    void winUaeAndFsUaeLinesRewriteEachOther()
    {
        // inForm leaves the program word alone, which is why "fs-uae" remains in front of WinUAE
        // options. --slow_memory=512 turns into the classic "-s 2" on the way, and there its
        // meaning is lost.
        QCOMPARE(inForm(u"fs-uae --uae_gfx_framerate=3 --fullscreen=0 --slow_memory=512"_s,
                     EmulatorForm::WinUae),
            u"fs-uae -s gfx_framerate=3 -s gfx_fullscreen_amiga=false -s 2"_s);
        QCOMPARE(
            inForm(u"winuae.exe -s gfx_framerate=3 -s sound_output=none"_s, EmulatorForm::FsUae),
            u"winuae.exe --uae_gfx_framerate=3 --uae_sound_output=none"_s);
        // A classic line is treated the same: "-s 2" stays, while "-f 1" has one meaning and is
        // rewritten.
        QCOMPARE(
            inForm(u"uae -s 2 -f 1"_s, EmulatorForm::WinUae), u"uae -s 2 -s gfx_framerate=1"_s);
    }

    // "-s 1" and "-s 2" are both slow memory and a sound mode: which one is meant is unknown.
    void ambiguousClassicOptionsStay()
    {
        // "-s 4" is unambiguous, so it is rewritten next to the "-s 2" that stays: 4 steps of 256
        // KB are 1024.
        QCOMPARE(inForm(u"fs-uae -s 2 -s 4"_s, EmulatorForm::FsUae),
            u"fs-uae -s 2 --slow_memory=1024"_s);
        // fs-uae's swap list has no classic counterpart.
        QCOMPARE(inForm(u"uae --floppy_image_0=a.adf"_s, EmulatorForm::Classic),
            u"uae --floppy_image_0=a.adf"_s);
    }

    void placingByKey_data()
    {
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("placed");
        // A blank is put in where the line does not end in one, so the new option doesn't stick to
        // --a=1.
        QTest::newRow("new key appended")
            << u"fs-uae --a=1"_s << u"--b=2 "_s << u"fs-uae --a=1 --b=2 "_s;
        QTest::newRow("same key replaced in place")
            << u"fs-uae --chip_memory=512 --fullscreen=0 "_s << u"--chip_memory=2048 "_s
            << u"fs-uae --chip_memory=2048 --fullscreen=0 "_s;
        // The first option with the key is replaced where it stands, even though it is spelt with
        // dashes, and the later one is removed. Leaving it would put two values for one key on the
        // line. The option between them keeps its place.
        QTest::newRow("- and _ alike, later duplicates go")
            << u"fs-uae --floppy-drive-0=a.adf --x=1 --floppy_drive_0=b.adf"_s
            << u"--floppy_drive_0=\"/my games/c.adf\" "_s
            << u"fs-uae --floppy_drive_0=\"/my games/c.adf\" --x=1 "_s;
        // The first word is the program, whatever it looks like, so it is not replaced and the
        // option is added after it.
        QTest::newRow("the program word is no key")
            << u"--chip_memory=512 "_s << u"--chip_memory=1024 "_s
            << u"--chip_memory=512 --chip_memory=1024 "_s;
    }
    void placingByKey()
    {
        QFETCH(QString, cmdline);
        QFETCH(QString, fragment);
        QTEST(placeOptions(cmdline, fragment), "placed");
    }

    // One entry of several options replaces another of its list whole, and takes itself out.
    void entriesOfSeveralOptions()
    {
        // Does what a double-click does and returns the new line. It dereferences the edit
        // unchecked, so the label must have a fragment in the form of that line.
        const auto pick = [](const QString& line, int list, const QString& label) {
            return applyEdit(line, *toggleItem(line, list, itemLabelled(list, label)));
        };
        QString line = u"fs-uae --fast_memory=1024 "_s;
        line = pick(line, 6, u"KeyA+KeyC"_s);
        // This entry brings a modifier key option that Mouse+Joy0 does not have, which sets up the
        // next step.
        QVERIFY(line.contains(u"--modifier_key=key_rsuper"_s));
        // Replacing by equal keys alone would leave --modifier_key behind. The comparison below
        // allows no trace of it, so the old entry has to go as a whole.
        line = pick(line, 6, u"Mouse+Joy0"_s);
        QCOMPARE(line,
            u"fs-uae --fast_memory=1024 --joystick_port_0=mouse --joystick_port_1=joystick "_s);
        line = pick(line, 7, u"320:240:xyl"_s);
        // The same for the screen size: 320:240:xyl also wrote --low_resolution=1, which 800:600:d
        // does not overwrite and which must still be gone.
        line = pick(line, 7, u"800:600:d"_s);
        QCOMPARE(line,
            u"fs-uae --fast_memory=1024 --joystick_port_0=mouse --joystick_port_1=joystick "
            "--window_width=800 --window_height=600 --line_doubling=1 "_s);
        QVERIFY(itemOnLine(line, 7, itemLabelled(7, u"800:600:d"_s)));
        // An entry is on the line only when its own values are; the same keys with another size
        // don't count.
        QVERIFY(!itemOnLine(line, 7, itemLabelled(7, u"640:480:xyd"_s)));
        // Picking both entries a second time removes them, and the memory option that came first
        // is left exactly as it was.
        line = pick(line, 7, u"800:600:d"_s);
        line = pick(line, 6, u"Mouse+Joy0"_s);
        QCOMPARE(line, u"fs-uae --fast_memory=1024 "_s);
    }

    // An entry taken off an fs-uae line leaves the blank before it, so that what is typed or
    // added next stands apart from the word before it.
    void entryTakenOffKeepsTheBlankBeforeIt_data()
    {
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the only option") << u"fs-uae --chip_memory=512"_s << u"fs-uae "_s;
        QTest::newRow("the only option, with its blank")
            << u"fs-uae --chip_memory=512 "_s << u"fs-uae "_s;
        // Three blanks shrink to one, as the expected line shows: the gap is not kept at its full
        // width when the last option goes.
        QTest::newRow("after several blanks") << u"fs-uae   --chip_memory=512"_s << u"fs-uae "_s;
        QTest::newRow("the last of two")
            << u"fs-uae --fast_memory=1024 --chip_memory=512"_s << u"fs-uae --fast_memory=1024 "_s;
        // When something follows, only one blank stays between the program and the next option,
        // and none is added at the end.
        QTest::newRow("the first of two")
            << u"fs-uae --chip_memory=512 --fast_memory=1024"_s << u"fs-uae --fast_memory=1024"_s;
        QTest::newRow("a quoted program") << u"\"/opt/my emulators/fs-uae\" --chip_memory=512"_s
                                          << u"\"/opt/my emulators/fs-uae\" "_s;
    }
    void entryTakenOffKeepsTheBlankBeforeIt()
    {
        QFETCH(QString, cmdline);
        QFETCH(QString, expected);
        const QString entry = itemLabelled(0, u"512k ChipRAM"_s);
        // The entry is on each of these lines, so the toggle is a removal here.
        const QString off = applyEdit(cmdline, *toggleItem(cmdline, 0, entry));
        QCOMPARE(off, expected);
        // Puts the entry back on the shortened line. If the blank had been lost, the result would
        // be "fs-uae--chip_memory=512", a single word that no longer names fs-uae. The search text
        // therefore begins with a blank.
        const QString on = applyEdit(off, *toggleItem(off, 0, entry));
        QVERIFY2(on.contains(u" --chip_memory=512"_s), qPrintable(on));
    }

    void modelListTakesTheSpeedsPlace()
    {
        const QStringList& models = optionItems(EmulatorForm::FsUae, kCpuSpeedList);
        // The models fill the place of the speed list entry for entry, so an index valid for one
        // list is valid for the other.
        QCOMPARE(models.size(), optionLists()[kCpuSpeedList].items.size());
        QCOMPARE(formFragment(EmulatorForm::FsUae, kCpuSpeedList, models.at(5)),
            std::optional<QString>(u"--amiga_model=A1200/020 "_s));
        // On a classic line the speeds stay: which list is shown depends on the form and not only
        // on the list number.
        QCOMPARE(
            optionItems(EmulatorForm::Classic, kCpuSpeedList), optionLists()[kCpuSpeedList].items);
        QString line = u"fs-uae --amiga_model=A500 "_s;
        // Both models write the same key, so the new one replaces A500 in place, and the line
        // still names one model.
        line = applyEdit(line, *toggleItem(line, kCpuSpeedList, models.at(9)));
        QCOMPARE(line, u"fs-uae --amiga_model=CDTV "_s);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. As the class is declared in a
// .cpp file, its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestEmulatorForms)
#include "tst_emulator_forms.moc"
