#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tarvolin {

// txtCmdline's MaxLength: what the editor inserts never grows the command line past it.
inline constexpr qsizetype kCmdlineMaxLength = 256;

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
    int tabIndex;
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

// The command line followed directly by the fragment, cut after kCmdlineMaxLength
// characters. A stored line that is already longer is kept whole and gets nothing appended,
// so inserting never loses text the user had.
QString appendToCmdline(const QString& cmdline, const QString& fragment);

} // namespace tarvolin
