#pragma once

#include "cmdline/emulator_forms.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tarvolin {

// The longest command line the editor makes, the longest the platforms start (Windows' limit
// for a process's command line). An insertion or typing that would pass it is refused whole,
// never cut; a stored line that is already longer is kept whole and may only shrink.
inline constexpr qsizetype kCmdlineMaxLength = 32767;

// Whether txtCmdline may go from before to after: within the limit, or no longer than before.
bool fitsCmdline(const QString& before, const QString& after);

inline constexpr int kOptionListCount = 8;

struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// One list box of the lstCmd control array as the editor window lays it out.
struct OptionList {
    TwipsRect geometry;
    // Each item is label, one or two tabs, "@" and the option text; an item without "@" is a
    // comment the toggle ignores.
    QStringList items;
};

// Indexed by the lstCmd index 0..7.
const std::array<OptionList, kOptionListCount>& optionLists();

// The list of CPU speeds on classic lines; on fs-uae lines it is the list of Amiga models,
// "Amiga model", since fs-uae sets the speed from the model.
inline constexpr int kCpuSpeedList = 5;

// The items the list shows for a form: optionLists()' own, but the Amiga models
// ("--amiga_model=NAME") in the CPU speed list's place on fs-uae lines; as many rows either way.
const QStringList& optionItems(EmulatorForm form, int list);

// The text after the item's first "@" plus one space; none for a comment item. The trailing
// space is what keeps "-w 2 " from matching inside "-w 20 ".
std::optional<QString> optionFragment(const QString& item);

// How a double-click changes txtCmdline. A removal is meant to be applied through the
// selection (setSelection(position, length), then insert("")) so the caret lands where the
// fragment stood; an append replaces the whole text with applyEdit()'s result.
struct CmdlineEdit {
    enum class Kind { Remove, Append, Replace };
    Kind kind;
    qsizetype position = 0; // Remove only: 0-based start of the first occurrence
    qsizetype length = 0; // Remove only
    QString fragment; // Append only
    QString text = {}; // Replace only: the whole new line
};

// Removes the first exact, case-sensitive occurrence of the fragment, else appends it.
CmdlineEdit toggleOption(const QString& cmdline, const QString& fragment);

// A double-click on item of lstCmd(list) in the form of the line's program (emulatorForm); none
// for a comment item or an entry that form has no option for. Classic and WinUAE: the toggle of
// the item's fragment. FS-UAE, one value a key: an entry whose options are all on the line is taken
// out; otherwise its options replace those of the same key in place (an entry of the same list that
// shares a key goes whole: a screen mode's other keys with it), and the others are added.
// Either way a Replace.
std::optional<CmdlineEdit> toggleItem(const QString& cmdline, int list, const QString& item);

QString applyEdit(const QString& cmdline, const CmdlineEdit& edit);

// Whether the fragment of item of lstCmd(list) is on the line in the line's form: as the toggle
// would find it on a classic line, every option a whole argument on an fs-uae line.
bool itemOnLine(const QString& cmdline, int list, const QString& item);

// The command line followed by the fragment, parted from the last word by one blank when the
// line does not end in one (glued on, it would change that word); never cut: whether the result
// may go in is fitsCmdline()'s to say.
QString appendToCmdline(const QString& cmdline, const QString& fragment);

} // namespace tarvolin
