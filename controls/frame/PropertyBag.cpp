/*
 * Stores a control's properties as a list of name and value entries and decides which are worth
 * keeping. Set and WriteProperty both look a name up with find() before appending, which keeps one
 * entry per name regardless of case. WriteProperty first asks SameValue whether the value is the
 * default; Set skips that question, so a design value equal to a default stays in the bag.
 */
#include "controls/frame/PropertyBag.h"

#include <QObject>

namespace controls {

namespace {

bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isEmptyValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return true;
    // A null object pointer can sit in a valid variant, so the pointer itself has to be looked at.
    if (v.canConvert<QObject*>() && v.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return v.value<QObject*>() == nullptr;
    return false;
}

} // namespace

PropertyBag::PropertyBag(std::initializer_list<std::pair<QString, QVariant>> values) {
    for (const auto& [name, value] : values)
        Set(name, value);
}

// Gives the index of the entry, or -1. The linear scan over a list preserves the writing order
// that Names() reports.
qsizetype PropertyBag::find(const QString& name) const {
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (entries_.at(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool PropertyBag::SameValue(const QVariant& value, const QVariant& defaultValue) {
    if (!defaultValue.isValid()) return isEmptyValue(value);
    // Compared as doubles so that differing numeric types still match: true against a default of 1
    // is 1.0 == 1.0, the same value, while -1 against true differs.
    if (isNumeric(value) && isNumeric(defaultValue)) return value.toDouble() == defaultValue.toDouble();
    // The default's type decides: the number 5 against the default text "5" counts as the same.
    if (defaultValue.typeId() == QMetaType::QString) return value.toString() == defaultValue.toString();
    if (defaultValue.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return value.value<QObject*>() == defaultValue.value<QObject*>();
    return value == defaultValue;
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    const qsizetype i = find(name);
    return i < 0 ? defaultValue : entries_.at(i).value;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    const qsizetype i = find(name);
    if (SameValue(value, defaultValue)) {
        // An older entry must go too, or a later read would return the outdated value instead of
        // the reader's default. Written again afterwards, the key is appended at the end.
        if (i >= 0) entries_.removeAt(i);
        return;
    }
    if (i >= 0)
        entries_[i].value = value;
    else
        entries_.append({name, value});
}

PropertyBag& PropertyBag::Set(const QString& name, const QVariant& value) {
    const qsizetype i = find(name);
    if (i >= 0)
        entries_[i].value = value;
    else
        entries_.append({name, value});
    return *this;
}

bool PropertyBag::Contains(const QString& name) const {
    return find(name) >= 0;
}

QStringList PropertyBag::Names() const {
    QStringList names;
    for (const Entry& e : entries_)
        names << e.name;
    return names;
}

} // namespace controls
