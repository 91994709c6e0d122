#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tarvolin {

// The way the editor's tools write options and files for the program a command line starts.
// Classic: UAE's own short options ("-c 1", "-0 disk.adf", "-m WORK:folder"), which WinUAE and
// the other UAE builds take. FS-UAE: "--key=value" options only; fs-uae ignores every other
// argument without a word, so classic options would vanish on its lines. WinUAE: today's
// WinUAE, which still reads most classic options but takes "-f" for a configuration file, "-s"
// for one "key=value" configuration line, "-R" for the frame rate, "-W" for a hard file and
// "-b" for slow memory; those entries write "-s key=value" lines there.
enum class EmulatorForm { Classic, FsUae, WinUae };

// The form that the tools write on this line: FS-UAE when its program is fs-uae, WinUAE when it
// is winuae or winuae64, classic for every other program and for an empty line.
EmulatorForm emulatorForm(const QString& cmdline);

// The same for a program already split off its line, as the start resolves it.
EmulatorForm programForm(const QString& program);

// The form for a line that names no program yet, after the emulator installed: FS-UAE where
// fs-uae is on PATH and no classic uae is, classic otherwise. It searches the folders of PATH
// (findOnSearchPath()), so a window asks it from a worker.
EmulatorForm installedEmulatorForm();

// How many disks of a set a line of the form takes: the four drives DF0: to DF3: on classic
// lines; fs-uae's swap list (swapped from its F12 menu) on fs-uae lines.
int diskSetCapacity(EmulatorForm form);

// The arguments that put a game's disks in, in the order given, each path written as it
// stands (quoted where needed) and each argument followed by one space. Classic: "-0 PATH "
// to "-3 PATH ". FS-UAE: the first disk in DF0: and every disk in the swap list,
// "--floppy_drive_0=PATH --floppy_image_0=PATH --floppy_image_1=PATH2 ..."; a single disk
// needs no swap list. Disks beyond diskSetCapacity(form) are not written.
QString diskSetArguments(const QStringList& diskPaths, EmulatorForm form);

// The key of an fs-uae option as fs-uae reads keys: the part between "--" and "=", in lower
// case and with "-" read as "_" ("--Floppy-Drive-0=a" and "--floppy_drive_0=b" share a key).
// Empty for an argument that is no "--" option. Every reading of a key on a line goes by it.
QString optionKey(const QString& argument);

// The fragment a double-click on an item toggles in that form: the option above and one
// space; none for a comment item or an entry the form has no option for.
std::optional<QString> formFragment(EmulatorForm form, int list, const QString& item);

// A palette entry that has an option in both forms: the classic option text and the options of
// the other form (one or more, parted by a blank) that mean the same.
struct FormCounterpart {
    int list;
    QString classic;
    QString fsUae; // in the form asked for: fs-uae's options, or WinUAE's "-s key=value" lines
};
// Those of the FS-UAE form, or of the form given (FS-UAE or WinUAE) where one is.
QList<FormCounterpart> formCounterparts(EmulatorForm form = EmulatorForm::FsUae);

// Whether a file is a floppy disk image by its name (.adf .adz .dms .ipf .fdi, any case): the
// one list the drops, the disk sets and the preview go by.
bool isFloppyImage(const QString& fileName);
// The same kinds as the messages name them: ".adf .adz .dms .ipf .fdi".
QString floppyImageKinds();

// The argument quoted when the start's split would not give it back as one word as it stands.
// On Unix (white space, a quote, a backslash, a "#") in double quotes with a backslash before
// '"', "\", "$" and "`", as a shell reads them; on Windows (white space, a double quote) with
// an inner double quote written as three, as QProcess::splitCommand reads them.
QString quoteArgument(const QString& argument);

// The fragments of the file buttons in a form; path is the whole path, quoted here when needed.
// Floppy drive 0..3: "-0 PATH " / "--floppy_drive_0=PATH ". ROM: "-r PATH " /
// "--kickstart_file=PATH ". The program file: "PATH " in both.
QString floppyFragment(EmulatorForm form, int drive, const QString& path);
QString romFragment(EmulatorForm form, const QString& path);
// Entry 0..19 of fs-uae's swap list: "--floppy_image_N=PATH ".
QString swapListFragment(int image, const QString& path);
QString programFragment(const QString& path);

// The folder fragment of "Add Path" and where in it the caret waits for the volume's name.
struct PathFragment {
    QString text;
    qsizetype caret; // offset inside text
};
// Classic: "-m :FOLDER " with the caret before the ":" (the ":FOLDER" token quoted as one when
// needed, the caret then inside the quote). FS-UAE: "--hard_drive_N=FOLDER
// --hard_drive_N_label= " with the caret after "label=", N the lowest free hard drive of
// cmdline.
PathFragment pathFragment(EmulatorForm form, const QString& cmdline, const QString& folder);

// A hard-disk image on an fs-uae line: "--hard_drive_N=PATH ", N the lowest free hard drive
// of cmdline. fs-uae reads the image's own partition; no label is needed.
QString hardFileFragment(const QString& cmdline, const QString& path);

inline constexpr int kFloppyDriveCount = 4;
inline constexpr int kFsUaeHardDriveCount = 10;
inline constexpr int kFsUaeSwapListSize = 20;

// The lowest floppy drive 0..3 that no argument of the line uses yet, in either form ("-1" as a
// whole argument, or an argument starting "--floppy_drive_1="); 0 when all four are taken.
int lowestFreeFloppy(const QString& cmdline);

// The lowest fs-uae hard drive 0..9 that no "--hard_drive_N=" or "--hard_drive_N_label="
// argument of the line uses yet; 0 when all ten are taken.
int lowestFreeHardDrive(const QString& cmdline);

// For each argument of an fs-uae line, why fs-uae will not use it, or the empty text when it
// will: fs-uae reads "--key=value" options, and as bare paths a configuration file (".fs-uae")
// and a disk image; everything else it ignores without a word. isFile tells whether a bare path
// names an existing file, as the started program will see it. Each bare disk image but the
// last is marked too, since fs-uae keeps only the last; of one key (with "-" and "_" alike) it
// keeps the first value, and the last of a "uae_" key. A model it does not know and Zorro III
// memory on a model without 32-bit addresses are marked as well.
QStringList fsUaeIgnoredArguments(
    const QStringList& arguments, const std::function<bool(const QString&)>& isFile);

} // namespace tarvolin
