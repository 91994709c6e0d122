#include "editor/palette_view.h"

#include "cmdline/option_palette.h"
#include "widgets/fonts.h"
#include "widgets/list_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

namespace tarvolin {

using namespace Qt::StringLiterals;

namespace {

// Below this a label is no longer comfortable to read; the lists get it even if a label
// then runs out of room.
constexpr qreal kSmallestPointSize = 6.0;
// Between a label and the option text shown after it.
constexpr int kColumnGap = 6;

// The list's font in bold, a little smaller where the bold label would not fit its row: the
// lists' font is fitted to the plain labels.
QFont markedFont(QFont font, const QString& label, int width)
{
    font.setBold(true);
    return fittingFont(font, { { label, width } }, nullptr, kSmallestPointSize, FontFit::Smaller);
}

} // namespace

QString optionLabel(const QString& item)
{
    const qsizetype tab = item.indexOf(u'\t');
    return tab < 0 ? item : item.left(tab);
}

SpokenOption spokenOption(EmulatorForm form, int list, const QString& item)
{
    const QString label = optionLabel(item);
    if (const std::optional<QString> fragment = formFragment(form, list, item))
        return { label,
            QCoreApplication::translate("OptionEntries", "writes %1").arg(fragment->chopped(1)) };
    if (!optionFragment(item))
        return { label, {} }; // a comment line, no option in any form
    return { label,
        form == EmulatorForm::WinUae
            ? QCoreApplication::translate("OptionEntries", "today's WinUAE has no such option")
            : QCoreApplication::translate("OptionEntries", "fs-uae has no such option") };
}

QFont fitOptionFont(QFont base, int rowHeight, const QList<OptionListRoom>& lists)
{
    if (base.pointSizeF() <= 0)
        base.setPointSizeF(9.0); // a font given in pixels
    QList<FitText> labels;
    for (const OptionListRoom& list : lists) {
        for (const QString& item : list.items)
            labels.append(
                { optionLabel(item), list.width - 2 * OptionItemDelegate::kTextMargin, rowHeight });
    }
    return fittingFont(base, labels, nullptr, kSmallestPointSize, FontFit::Smaller);
}

OptionItemDelegate::OptionItemDelegate(int rowHeight, int list, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_rowHeight(rowHeight)
    , m_list(list)
{
}

void OptionItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString item = opt.text;
    opt.text.clear(); // the style draws the row's background, selection and focus only
    // The checked state is for screen readers; the eye sees the bold label.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    if (index.data(ListBoxModel::UnavailableRole).toBool())
        opt.state &= ~QStyle::State_Enabled;
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (opt.state & QStyle::State_Active)                                ? QPalette::Active
                                                                            : QPalette::Inactive;
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setFont(opt.font);
    painter->setPen(
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect text = opt.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    const bool on = itemOnLine(m_line, m_list, item);
    const QString label = optionLabel(item);
    const QFont font = on ? markedFont(opt.font, label, text.width()) : opt.font;
    painter->setFont(font);
    // No mnemonic flag: an "&" in a label is shown as it stands.
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    if (const std::optional<QString> fragment = formFragment(m_form, m_list, item)) {
        const QString optionText = fragment->chopped(1);
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(label) + kColumnGap + metrics.horizontalAdvance(optionText)
            <= text.width())
            painter->drawText(
                text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, optionText);
    }
    painter->restore();
}

QSize OptionItemDelegate::sizeHint(
    const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString label = optionLabel(index.data(Qt::DisplayRole).toString());
    return { QFontMetrics(option.font).horizontalAdvance(label) + 2 * kTextMargin, m_rowHeight };
}

} // namespace tarvolin
