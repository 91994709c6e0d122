#pragma once

#include "store/name_list.h"
#include "widgets/single_pick_list.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>

namespace tarvolin {

// The texts of a ListBox, each with a tip where one is set. Held as one list of texts: the
// launcher's list holds up to 32,767, and takes them all at once at start-up.
class ListBoxModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QString& text(int row) const { return m_texts.at(row); }
    void setText(int row, const QString& text);
    void setToolTip(int row, const QString& tip);
    // An unavailable row is drawn greyed and can be neither selected nor double-clicked.
    void setEnabled(int row, bool enabled);
    // Inserts at row; row equal to the count appends.
    void insert(int row, const QString& text);
    void append(const QStringList& texts);
    void remove(int row);
    const QStringList& texts() const { return m_texts; }
    // Replaces the texts of all rows at once; the number of rows stays.
    void setTexts(const QStringList& texts);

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
    explicit ListBox(QWidget* parent = nullptr);

    int count() const { return m_items.rowCount(); }
    QString text(int row) const { return m_items.text(row); }
    void setText(int row, const QString& text) { m_items.setText(row, text); }
    void setItemToolTip(int row, const QString& tip) { m_items.setToolTip(row, tip); }
    void setItemEnabled(int row, bool enabled) { m_items.setEnabled(row, enabled); }
    // Inserts at row; -1 or the count appends.
    void insertItem(int row, const QString& text);
    void addItems(const QStringList& texts) { m_items.append(texts); }
    const QStringList& texts() const { return m_items.texts(); }
    void setTexts(const QStringList& texts) { m_items.setTexts(texts); }
    void removeItem(int row) { m_items.remove(row); }
    // Where the item at row is shown, in the list's viewport.
    QRect itemRect(int row) const;
    int currentRow() const;

    int listIndex() const;
    // Selects index (-1: nothing) and raises click() even when the selection stays the same.
    void setListIndex(int index);

    // A line painted in the list while it holds no items, such as a hint for a first use.
    void setPlaceholder(const QString& text);
    QString placeholder() const { return m_placeholder; }

signals:
    // The selection was changed by the user (mouse or keyboard) or by setListIndex.
    void click();
    // A double-click on an item, after the item was selected and click() raised.
    void dblClick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ListBoxModel m_items;
    bool m_assigning = false;
    QString m_placeholder;
};

// The items of a ListBox as a NameList.
class ListBoxNames final : public NameList {
public:
    explicit ListBoxNames(ListBox& list)
        : m_list(list)
    {
    }
    int count() const override { return m_list.count(); }
    QString item(int index) const override { return m_list.text(index); }
    void setItem(int index, const QString& text) override { m_list.setText(index, text); }
    void addItem(const QString& text, int index = -1) override { m_list.insertItem(index, text); }
    void removeItem(int index) override { m_list.removeItem(index); }
    void appendItems(const QStringList& texts) override { m_list.addItems(texts); }
    QStringList items() const override { return m_list.texts(); }
    void setItems(const QStringList& texts) override { m_list.setTexts(texts); }

private:
    ListBox& m_list;
};

} // namespace tarvolin
