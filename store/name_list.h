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
    // Appends many at once; the launcher's list does it far faster than one by one.
    virtual void appendItems(const QStringList& texts)
    {
        for (const QString& text : texts)
            addItem(text);
    }

    virtual QStringList items() const
    {
        QStringList texts;
        texts.reserve(count());
        for (int i = 0; i < count(); ++i)
            texts.append(item(i));
        return texts;
    }
    // Replaces every text in place, as many as there are; the launcher's list does it at once.
    virtual void setItems(const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            setItem(i, texts.at(i));
    }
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

// A list of names without a window.
class StringNameList final : public NameList {
public:
    StringNameList() = default;
    explicit StringNameList(QStringList names)
        : names(std::move(names))
    {
    }
    int count() const override { return static_cast<int>(names.size()); }
    QString item(int index) const override { return names.at(index); }
    void setItem(int index, const QString& text) override { names[index] = text; }
    void addItem(const QString& text, int index = -1) override
    {
        names.insert(index < 0 ? names.size() : index, text);
    }
    void removeItem(int index) override { names.removeAt(index); }
    QStringList items() const override { return names; }
    void setItems(const QStringList& texts) override { names = texts; }
    void appendItems(const QStringList& texts) override { names.append(texts); }

    QStringList names;
};

} // namespace tarvolin
