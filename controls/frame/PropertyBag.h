#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace controls {

// The saved properties of one control instance: what a window hands the control when it loads, and what
// the control writes back when the window is saved. Keys are matched without regard to letter case.
// A control writes each key with its default and the bag keeps the value only when it differs from it;
// reading an absent key yields the default the reader gives. Nothing is persisted.
class PropertyBag {
public:
    PropertyBag() = default;
    // A window's design values, as its stored layout lists them (for example {"borderstyle", 1}).
    PropertyBag(std::initializer_list<std::pair<QString, QVariant>> values);

    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
    // Keeps value under name, or drops the key when value equals defaultValue.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});

    // Design values set as they stand, without the comparison with a default.
    PropertyBag& Set(const QString& name, const QVariant& value);

    bool Contains(const QString& name) const;
    QStringList Names() const; // keys in the order first written, as spelt then
    int Count() const { return int(entries_.size()); }
    void Clear() { entries_.clear(); }

    // Whether a value counts as its default: numbers and flags compare by value, texts as texts, and an
    // empty default (no object) matches an empty value or a null object.
    static bool SameValue(const QVariant& value, const QVariant& defaultValue);

private:
    struct Entry {
        QString name;
        QVariant value;
    };
    qsizetype find(const QString& name) const;
    QList<Entry> entries_;
};

} // namespace controls
