#pragma once

#include "store/name_list.h"

#include <QListWidget>

namespace tarvolin {

// A list box whose selection is the one thing that counts: listIndex() is the selected row or
// -1. Qt makes a row current, unselected, when the list takes the focus; that is not a
// selection here, so commands that need one do nothing until the user really picks an item.
class ListBox : public QListWidget {
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);

    int listIndex() const;
    // Selects index (-1: nothing) and raises click() even when the selection stays the same.
    void setListIndex(int index);

signals:
    // The selection was changed by the user (mouse or keyboard) or by setListIndex.
    void click();
    // A double-click on an item, after the item was selected and click() raised.
    void dblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_assigning = false;
};

// The items of a ListBox as a NameList.
class ListBoxNames final : public NameList {
public:
    explicit ListBoxNames(QListWidget& list)
        : m_list(list)
    {
    }
    int count() const override { return m_list.count(); }
    QString item(int index) const override { return m_list.item(index)->text(); }
    void setItem(int index, const QString& text) override { m_list.item(index)->setText(text); }
    void addItem(const QString& text, int index = -1) override
    {
        m_list.insertItem(index < 0 ? m_list.count() : index, text);
    }
    void removeItem(int index) override { delete m_list.takeItem(index); }
    void appendItems(const QStringList& texts) override { m_list.addItems(texts); }

private:
    QListWidget& m_list;
};

} // namespace tarvolin
