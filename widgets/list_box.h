#pragma once

#include "widgets/single_pick_list.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>

namespace tarvolin {

// The texts of a ListBox, each with a tip where one is set.
class ListBoxModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setText(int row, const QString& text);
    void setToolTip(int row, const QString& tip);
    // An unavailable row is drawn greyed and can be neither selected nor double-clicked.
    void setEnabled(int row, bool enabled);
    void append(const QStringList& texts);

private:
    QStringList m_texts;
    QStringList m_tips; // empty, or one for each text
    QList<bool> m_unavailable; // empty, or one for each text
};

// A list box whose selection is the one thing that counts: listIndex() is the selected row or
// -1. Qt makes a row current, unselected, when the list takes the focus; that is not a
// selection here, so commands that need one do nothing until the user really picks an item.
class ListBox : public SinglePickList {
    Q_OBJECT

public:
    // A list of its own texts.
    explicit ListBox(QWidget* parent = nullptr);
    // A view of model's rows, which the owner of the model changes.
    ListBox(QAbstractItemModel* model, QWidget* parent);

    int count() const { return model()->rowCount(); }
    QString text(int row) const { return model()->index(row, 0).data().toString(); }
    // A list of its own texts: their words, tips, availability and more rows.
    void setText(int row, const QString& text) { m_items.setText(row, text); }
    void setItemToolTip(int row, const QString& tip) { m_items.setToolTip(row, tip); }
    void setItemEnabled(int row, bool enabled) { m_items.setEnabled(row, enabled); }
    void addItems(const QStringList& texts) { m_items.append(texts); }
    // Where the item at row is shown, in the list's viewport.
    QRect itemRect(int row) const;
    int currentRow() const;

    int listIndex() const;
    // Selects index (-1: nothing) and raises click() even when the selection stays the same.
    void setListIndex(int index);

    // A bar (a find box) that stands over the list's last rows while it is shown; the rows
    // scroll above it, so none stays hidden behind it. The list owns it.
    void setFooter(QWidget* footer);

    // A line painted in the list while it holds no items, such as a hint for a first use.
    void setPlaceholder(const QString& text);

signals:
    // The selection was changed by the user (mouse or keyboard) or by setListIndex.
    void click();
    // A double-click on an item, after the item was selected and click() raised.
    void dblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Keeps the footer at the foot of the rows as the viewport changes and it shows or hides.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeFooter();

    ListBoxModel m_items;
    QWidget* m_footer = nullptr;
    bool m_assigning = false;
    QString m_placeholder;
};

} // namespace tarvolin
