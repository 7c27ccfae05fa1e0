#pragma once

#include <QString>
#include <QVariant>
#include <utility>

namespace controls {

// `SelStart` and `SelLength` of the one-line boxes: whole numbers kept and read back, the caret and the
// selection of the box left where they are. A control derives from this beside Control.
class StoredSelection {
public:
    // `source` names the control in the errors of a refused write.
    explicit StoredSelection(QString source) : source_(std::move(source)) {}

    QVariant SelStart() const { return QVariant::fromValue<qint16>(selStart_); }
    QVariant SelLength() const { return QVariant::fromValue<qint16>(selLength_); }
    // A number rounded half to even; controls::Error for a text that is no number (type mismatch) or one
    // beyond a 16-bit whole number (overflow), the stored value then staying.
    void setSelStart(const QVariant& value);
    void setSelLength(const QVariant& value);

protected:
    void clearStoredSelection() { selStart_ = selLength_ = 0; }

private:
    qint16 toInteger(const QVariant& v) const;

    QString source_;
    qint16 selStart_ = 0;
    qint16 selLength_ = 0;
};

} // namespace controls
