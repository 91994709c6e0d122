#pragma once

#include "cmdline/emulator_forms.h"

#include <QFont>
#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>

namespace tarvolin {

// The room an option list has for its labels: the items and the width inside its frame.
struct OptionListRoom {
    QStringList items;
    int width;
};

// The label of an option item, the part the user reads: everything before its first tab.
QString optionLabel(const QString& item);

// What a screen reader says of an option entry in a form: its label as its name, and as its
// description the option it writes ("writes -s 4") or why it writes none.
struct SpokenOption {
    QString name;
    QString description;
};
SpokenOption spokenOption(EmulatorForm form, int list, const QString& item);

// The largest size of base, no larger than it already is, at which a line fits rowHeight and
// every label fits its list's width; the lists must show all their items unscrolled and
// unclipped, whatever face the system substitutes.
QFont fitOptionFont(QFont base, int rowHeight, const QList<OptionListRoom>& lists);

// Draws an option item as its label at the left and, where the row has room after it, the
// option text that the item writes in the current form at the right: the tabs of an item stand
// for that gap. An entry the form has no option for shows its label only, greyed; an entry that
// is on the line is marked. Every row is rowHeight tall.
class OptionItemDelegate : public QStyledItemDelegate {
public:
    static constexpr int kTextMargin = 2;

    // list: the lstCmd index of the list it draws.
    OptionItemDelegate(int rowHeight, int list, QObject* parent);

    void setForm(EmulatorForm form) { m_form = form; }
    // The command line the marks follow: an entry whose fragment is on it is drawn in bold, so a
    // reopened editor shows what is on.
    void setLine(const QString& cmdline) { m_line = cmdline; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_rowHeight;
    int m_list;
    EmulatorForm m_form = EmulatorForm::Classic;
    QString m_line;
};

} // namespace tarvolin
