/*
 * Holds the entries of the editor's eight option lists and works out how choosing one changes the
 * command line. toggleItem() reads the form from the line, gets the entry's fragment for that form
 * and describes the change as a CmdlineEdit; nothing changes until applyEdit() turns that edit and
 * the same line into the new text. Classic lines are searched as plain text, fs-uae lines option
 * by option. The length limit is not applied along this path: fitsCmdline() is a separate question
 * for the caller to ask before the text goes in.
 */
#include "cmdline/option_palette.h"

#include "cmdline/command_split.h"
#include "cmdline/emulator_forms.h"
#include "cmdline/form_rewrite.h"

#include <QSet>
#include <algorithm>

namespace tarvolin {

using namespace Qt::StringLiterals;

// The order of the lists is their meaning: callers reach them by index, and kCpuSpeedList (5) must
// stay the place of the CPU speeds. The lists are built on the first call and live until the
// program ends, so references to them stay valid.
const std::array<OptionList, kOptionListCount>& optionLists()
{
    // The options of WinUAE 0.6.9.12. The tab counts only line the option texts up in the list
    // boxes, but they are part of each item's text and so kept exactly.
    static const std::array<OptionList, kOptionListCount> lists { {
        { { 120, 1080, 1335, 2205 },
            {
                u"512k ChipRAM\t@-c 1"_s,
                u"1 MB ChipRAM\t@-c 2"_s,
                u"2 MB ChipRAM\t@-c 4"_s,
                u"1 MB FastRAM\t@-F 1"_s,
                u"2 MB FastRAM\t@-F 2"_s,
                u"4 MB FastRAM\t@-F 4"_s,
                u"8 MB FastRAM\t@-F 8"_s,
                u"16 MB FastRAM\t@-F 16"_s,
                u"256k SlowRAM\t@-s 1"_s,
                u"512k SlowRAM\t@-s 2"_s,
                u"1 MB SlowRAM\t@-s 4"_s,
            } },
        { { 1500, 3300, 1335, 1230 },
            {
                u"Serial COM1\t@-I COM1"_s,
                u"Serial COM2\t@-I COM2"_s,
                u"Serial COM3\t@-I COM3"_s,
                u"Serial COM4\t@-I COM4"_s,
                u"Parallel LPT1\t@-p LPT1"_s,
                u"Parallel LPT2\t@-p LPT2"_s,
            } },
        { { 2880, 2700, 1815, 1815 },
            {
                u"No Sound\t\t@-s 0"_s,
                u"Sound acc. 1\t\t@-s 1"_s,
                u"Sound acc. 2\t\t@-s 2"_s,
                u"Sound acc. 3\t\t@-s 3"_s,
                u"Sound acc. 1 stereo\t@-s 1:s"_s,
                u"Sound acc. 2 stereo\t@-s 2:s"_s,
                u"Sound acc. 3 stereo\t@-s 3:s"_s,
                u"Use 16bit Sound\t\t@-b 16"_s,
                u"Use 44khz Sound\t\t@-R 44100"_s,
            } },
        { { 4740, 3300, 1335, 1230 },
            {
                u"No HD&Fastmem\t@-a"_s,
                u"Emulate C1081\t@-X"_s,
                u"Immediate Blits\t@-n i"_s,
                u"32bit Blits\t\t@-n 3"_s,
                u"Imm. 32bit Blits\t@-n 3i"_s,
                u"No Pentium-CPU\t@-Q -1"_s,
            } },
        { { 2880, 1080, 1815, 1620 },
            {
                u"Framerate 1\t\t@-f 1"_s,
                u"Framerate 2\t\t@-f 2"_s,
                u"Framerate 3\t\t@-f 3"_s,
                u"Framerate 4\t\t@-f 4"_s,
                u"Framerate 5\t\t@-f 5"_s,
                u"Framerate 6\t\t@-f 6"_s,
                u"Use window, no Screen\t@-W"_s,
                u"Use GFX-Replacement\t@-g"_s,
            } },
        { { 1500, 1080, 1335, 2205 },
            {
                u"CPU speed 2\t@-w 2"_s,
                u"CPU speed 4\t@-w 4"_s,
                u"CPU speed 6\t@-w 6"_s,
                u"CPU speed 8\t@-w 8"_s,
                u"CPU speed 12\t@-w 12"_s,
                u"CPU speed 16\t@-w 16"_s,
                u"CPU speed 20\t@-w 20"_s,
                u"CPU speed 25\t@-w 25"_s,
                u"CPU speed 30\t@-w 30"_s,
                u"CPU speed 40\t@-w 40"_s,
                u"(default=4)"_s,
            } },
        { { 120, 3300, 1335, 1230 },
            {
                u"Mouse+Joy0\t@-J M0"_s,
                u"Mouse+KeyA\t@-J Ma"_s,
                u"Mouse+KeyB\t@-J Mb"_s,
                u"Joy0+Joy1\t@-J 01"_s,
                u"Joy0+KeyB\t@-J 0b"_s,
                u"KeyA+KeyC\t@-J ac"_s,
            } },
        { { 4740, 1080, 1335, 2205 },
            {
                u"320:240:xyl\t@-O 320:240:xyl"_s,
                u"320:256:xyl\t@-O 320:256:xyl"_s,
                u"640:240:xy\t@-O 640:240:xy"_s,
                u"640:256:xy\t@-O 640:256:xy"_s,
                u"640:400:xyd\t@-O 640:400:xyd"_s,
                u"640:440:xyd\t@-O 640:440:xyd"_s,
                u"640:480:xyd\t@-O 640:480:xyd"_s,
                u"640:512:xyd\t@-O 640:512:xyd"_s,
                u"712:536:xyd\t@-O 712:536:xyd"_s,
                u"768:576:xyd\t@-O 768:576:xyd"_s,
                u"800:600:d\t@-O 800:600:d"_s,
            } },
    } };
    return lists;
}

// Eleven rows, as in the CPU speed list it stands in for: ten choices and a closing comment row.
// Adding or dropping a model alone would break the equal row count that optionItems() promises.
const QStringList& amigaModelItems()
{
    // The models fs-uae 3.1.66 names in its own documentation, each started and read back from
    // its log; its default, the A500, is what a line without a model starts.
    static const QStringList items {
        u"A500\t@--amiga_model=A500"_s,
        u"A500+\t@--amiga_model=A500+"_s,
        u"A600\t@--amiga_model=A600"_s,
        u"A1000\t@--amiga_model=A1000"_s,
        u"A1200\t@--amiga_model=A1200"_s,
        u"A1200/020\t@--amiga_model=A1200/020"_s,
        u"A3000\t@--amiga_model=A3000"_s,
        u"A4000/040\t@--amiga_model=A4000/040"_s,
        u"CD32\t@--amiga_model=CD32"_s,
        u"CDTV\t@--amiga_model=CDTV"_s,
        u"(default=A500)"_s,
    };
    return items;
}

// The list number must be 0 to 7, as it indexes the array without a check.
const QStringList& optionItems(EmulatorForm form, int list)
{
    if (form == EmulatorForm::FsUae && list == kCpuSpeedList)
        return amigaModelItems();
    return optionLists()[list].items;
}

std::optional<QString> optionFragment(const QString& item)
{
    // The label and its tabs end at the "@", so "CPU speed 2\t@-w 2" gives "-w 2 ", while
    // "(default=4)" has no "@" and gives nothing.
    const qsizetype at = item.indexOf(u'@');
    if (at < 0)
        return std::nullopt;
    return item.mid(at + 1) + u' ';
}

CmdlineEdit toggleOption(const QString& cmdline, const QString& fragment)
{
    // Plain text search on purpose: an occurrence inside a path or glued to the word before it
    // counts too, as the hint labels promise nothing smarter.
    const qsizetype at = cmdline.indexOf(fragment, 0, Qt::CaseSensitive);
    if (at < 0)
        return { CmdlineEdit::Kind::Append, 0, 0, fragment };
    // Only the first occurrence goes, with its trailing blank: in "uae -w 2 -c 1 " the fragment
    // "-w 2 " stands at 4 with length 5, and "uae -c 1 " remains. A fragment that is there twice
    // takes two toggles.
    return { CmdlineEdit::Kind::Remove, at, fragment.size(), {} };
}

namespace {

// The option keys a fragment sets, without their values, so that two entries can be compared by
// what they set.
QSet<QString> keysOf(const QString& fragment)
{
    QSet<QString> keys;
    for (const QString& option : splitCommandLine(fragment))
        keys.insert(optionKey(option));
    // An empty key would count as shared between fragments that have nothing in common, and one
    // would then push out the other.
    keys.remove(QString());
    return keys;
}

// The keys of the entries of the list that share a key with the fragment: what one choice in
// the list takes the place of.
QStringList keysReplacedBy(int list, const QString& fragment)
{
    // Suppose the choice sets keys a and b, and another entry sets b and c. They share b, so the
    // other entry's keys are all collected, and taking away the choice's own leaves c: the key
    // that would otherwise linger from the entry being replaced.
    const QSet<QString> own = keysOf(fragment);
    QSet<QString> replaced;
    for (const QString& other : optionItems(EmulatorForm::FsUae, list)) {
        const std::optional<QString> otherFragment = formFragment(EmulatorForm::FsUae, list, other);
        if (!otherFragment)
            continue;
        const QSet<QString> keys = keysOf(*otherFragment);
        if (keys.intersects(own))
            replaced.unite(keys);
    }
    // The choice's own keys are left out because placeOptions() gets them with the fragment. The
    // set has no fixed order, so the result must not be read as one.
    return replaced.subtract(own).values();
}

} // namespace

std::optional<CmdlineEdit> toggleItem(const QString& cmdline, int list, const QString& item)
{
    // The form is read from the line on each call, so the same item can give another fragment once
    // the program word has changed.
    const EmulatorForm form = emulatorForm(cmdline);
    const std::optional<QString> fragment = formFragment(form, list, item);
    if (!fragment)
        return std::nullopt;
    // A WinUAE line is classic but for some entries' texts, and toggles as one.
    if (form != EmulatorForm::FsUae)
        return toggleOption(cmdline, *fragment);
    // An entry with only some of its options on the line counts as not chosen: the toggle then
    // completes it rather than taking out the part that is there.
    const QString text = holdsOptions(cmdline, *fragment)
        ? withoutOptions(cmdline, *fragment)
        : placeOptions(cmdline, *fragment, keysReplacedBy(list, *fragment));
    return CmdlineEdit { CmdlineEdit::Kind::Replace, 0, 0, {}, text };
}

// Uses the same tests as toggleItem(), so an item reported as on the line is one that the next
// toggle takes out. Change the two together.
bool itemOnLine(const QString& cmdline, int list, const QString& item)
{
    const EmulatorForm form = emulatorForm(cmdline);
    const std::optional<QString> fragment = formFragment(form, list, item);
    if (!fragment)
        return false;
    // Case-sensitive, like the search in toggleOption(), and the fragment's trailing blank is part
    // of the match.
    if (form != EmulatorForm::FsUae)
        return cmdline.contains(*fragment);
    return holdsOptions(cmdline, *fragment);
}

QString applyEdit(const QString& cmdline, const CmdlineEdit& edit)
{
    // A removal holds an offset into the line it was worked out from, so the edit must be applied
    // to that very text. It works on a copy and leaves the caller's line as it was.
    switch (edit.kind) {
    case CmdlineEdit::Kind::Remove:
        return QString(cmdline).remove(edit.position, edit.length);
    case CmdlineEdit::Kind::Replace:
        return edit.text;
    case CmdlineEdit::Kind::Append:
        break;
    }
    return appendToCmdline(cmdline, edit.fragment);
}

QString appendToCmdline(const QString& cmdline, const QString& fragment)
{
    // The test for an empty line comes first because back() needs a character. "uae" and "uae "
    // both become "uae -w 2 ", and an empty line gets no blank in front.
    if (cmdline.isEmpty() || cmdline.back().isSpace())
        return cmdline + fragment;
    return cmdline + u' ' + fragment;
}

bool fitsCmdline(const QString& before, const QString& after)
{
    // The second test lets a stored line of 40000 characters go to 40000 or fewer, though still
    // above the limit, but not to 40001.
    return after.size() <= kCmdlineMaxLength || after.size() <= before.size();
}

} // namespace tarvolin
