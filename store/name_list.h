#pragma once

#include <QString>
#include <QStringList>

namespace tarvolin {

// The configurations' names live only as the items of the launcher's list; this is what the
// store and the list commands need of such a list, so that they also run without a window.
class NameList {
public:
    virtual ~NameList() = default;
    virtual int count() const = 0;
    virtual QString item(int index) const = 0;
    // Replaces the text in place; position and selection stay.
    virtual void setItem(int index, const QString& text) = 0;
    // Inserts at index; index equal to count() or -1 appends.
    virtual void addItem(const QString& text, int index = -1) = 0;
    virtual void removeItem(int index) = 0;
    // Appends many at once, far faster than one by one.
    virtual void appendItems(const QStringList& texts) = 0;
    virtual QStringList items() const = 0;
    // Replaces every text in place, as many as there are, at once.
    virtual void setItems(const QStringList& texts) = 0;
    // Makes the items texts, changing only those that differ, so that a selection stays where
    // its item stays.
    void replaceItems(const QStringList& texts)
    {
        while (count() > texts.size())
            removeItem(count() - 1);
        for (int i = 0; i < count(); ++i) {
            if (item(i) != texts.at(i))
                setItem(i, texts.at(i));
        }
        if (count() == 0)
            appendItems(texts); // shared, where the list can, not copied
        else if (count() < texts.size())
            appendItems(texts.mid(count()));
    }
};

} // namespace tarvolin
