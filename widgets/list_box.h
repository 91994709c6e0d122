#pragma once

#include "widgets/single_pick_list.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>

namespace tarvolin {

// The texts of a ListBox, each with a tip where one is set, and what a screen reader says of it.
class ListBoxModel final : public QAbstractListModel {
public:
    // True for a row setEnabled(false) greyed.
    static constexpr int UnavailableRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setText(int row, const QString& text);
    void setToolTip(int row, const QString& tip);
    // What a screen reader names and describes the row by, where its text says less or more.
    void setSpoken(int row, const QString& name, const QString& description);
    // An unavailable row is drawn greyed; the keys still reach it and it can be selected, so
    // that a screen reader can say why it does nothing, and its owner ignores its double-click.
    void setEnabled(int row, bool enabled);
    // Once a row has been given a checked state, every row is checkable, as an option is on or
    // off. Returns whether a state the list already had changed.
    bool setChecked(int row, bool checked);
    void append(const QStringList& texts);

private:
    // Each list of a row's extras is empty, or one for each text.
    template <typename T> static void fit(QList<T>& extras, qsizetype size, bool force = false)
    {
        if (force || !extras.isEmpty())
            extras.resize(size);
    }

    QStringList m_texts;
    QStringList m_tips;
    QStringList m_names;
    QStringList m_descriptions;
    QList<bool> m_unavailable;
    QList<bool> m_checked;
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
    void setItemSpoken(int row, const QString& name, const QString& description)
    {
        m_items.setSpoken(row, name, description);
    }
    // Checks or unchecks the row, and tells a screen reader when that changed it.
    void setItemChecked(int row, bool checked);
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

    // A line painted in the list while it holds no items, such as a hint for a first use; a
    // screen reader hears it after the list's description then.
    void setPlaceholder(const QString& text);
    // What the list is and its keys, for a screen reader; the placeholder is added while the
    // list is empty.
    void setDescription(const QString& text);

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
    void describe();

    ListBoxModel m_items;
    QWidget* m_footer = nullptr;
    bool m_assigning = false;
    QString m_placeholder;
    QString m_description;
};

} // namespace tarvolin
