/*
 * Keeps the names in a plain QStringList, so that code written against NameList runs without any
 * widget; the list is public, and a caller can also read or change it directly.
 */
#pragma once

#include "store/name_list.h"

namespace tarvolin {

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
        // Any negative index means the end: with two names, the default -1 inserts at 2.
        names.insert(index < 0 ? names.size() : index, text);
    }
    void removeItem(int index) override { names.removeAt(index); }
    QStringList items() const override { return names; }
    void setItems(const QStringList& texts) override { names = texts; }
    void appendItems(const QStringList& texts) override { names.append(texts); }

    QStringList names;
};

} // namespace tarvolin
