#pragma once

#include "controls/frame/PropertyBag.h"

#include <QString>
#include <QWidget>

namespace controls {

// Base of every control class of the control libraries. It counts the live objects of its library (so a
// library can tell whether any of them is alive), carries the saved-properties protocol, and raises the
// focus events a container adds to every instance.
class Control : public QWidget {
    Q_OBJECT
    // A free text the window keeps on the control (the container's Tag, e.g. the code a combo box holds).
    // It belongs to the window, not to the control's saved properties.
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
public:
    ~Control() override;

    QString Tag() const { return tag_; }
    void setTag(const QString& value) { tag_ = value; }

    QString Library() const { return library_; }
    QString ClassName() const; // the class name without namespace, e.g. "KXText"
    QString ProgId() const;    // library, a point, class name

    // A control placed on a window for the first time takes its new-instance values.
    virtual void InitProperties() {}
    // Loading a window: read each saved key with its default, then apply the values.
    virtual void ReadProperties(const PropertyBag& bag) { Q_UNUSED(bag); }
    // Saving a window: write each saved key with its default.
    virtual void WriteProperties(PropertyBag& bag) const { Q_UNUSED(bag); }

signals:
    // The focus entered or left the control (any of its inner widgets). Switching to another
    // application window is neither.
    void GotFocus();
    void LostFocus();

protected:
    Control(const QString& library, QWidget* parent);

private:
    void focusMoved(QWidget* now);

    QString library_;
    QString tag_;
    bool focusInside_ = false;
};

} // namespace controls
