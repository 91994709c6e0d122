#pragma once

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

// The text after the item's first "@" plus one space; none for a comment item. The trailing
// space is what keeps "-w 2 " from matching inside "-w 20 ".
std::optional<QString> optionFragment(const QString& item);

// How a double-click changes txtCmdline. A removal is meant to be applied through the
// selection (setSelection(position, length), then insert("")) so the caret lands where the
// fragment stood; an append replaces the whole text with applyEdit()'s result.
struct CmdlineEdit {
    enum class Kind { Remove, Append };
    Kind kind;
    qsizetype position = 0; // Remove only: 0-based start of the first occurrence
    qsizetype length = 0; // Remove only
    QString fragment; // Append only
};

// Removes the first exact, case-sensitive occurrence of the fragment, else appends it.
CmdlineEdit toggleOption(const QString& cmdline, const QString& fragment);

// A double-click on item of lstCmd(list): the toggle of the item's fragment in the form of the
// line's program (emulatorForm); none for a comment item or an entry that form has no option
// for.
std::optional<CmdlineEdit> toggleItem(const QString& cmdline, int list, const QString& item);

QString applyEdit(const QString& cmdline, const CmdlineEdit& edit);

// The command line followed directly by the fragment, never cut: whether the result may go in
// is fitsCmdline()'s to say.
QString appendToCmdline(const QString& cmdline, const QString& fragment);

} // namespace tarvolin
