#pragma once

#include "controls/frame/Control.h"
#include "controls/frame/FocusEntry.h"
#include "controls/frame/StoredSelection.h"

#include <QString>
#include <QVariant>

class QLineEdit;
class QKeyEvent;
class QFocusEvent;
class QInputMethodEvent;

namespace controls {

class KXTextInput;

// The one-line entry box of the data-entry windows: selects its text and turns pale cyan on entry,
// moves on with Enter and with Right at the end (back with Left at the start) as Tab and Shift+Tab do,
// and in number mode takes only digits and a point and hands its text back as a number.
// Its inner box is the child QLineEdit named "TxtInput".
class KXText : public Control, public StoredSelection {
    Q_OBJECT
    Q_PROPERTY(uchar BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QVariant SelLength READ SelLength WRITE setSelLength)
    Q_PROPERTY(QVariant SelStart READ SelStart WRITE setSelStart)
    Q_PROPERTY(uchar MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(QString Value READ Value WRITE setValue)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(uchar Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool Number READ Number WRITE setNumber)
    Q_PROPERTY(QString Mask READ Mask WRITE setMask)

public:
    static constexpr const char* kClassName = "KXText";

    explicit KXText(QWidget* parent = nullptr);

    // Reading a property hands the stored value to the inner box again, as the old control did.
    // Setters throw controls::Error when the inner box refuses the value; the stored value then stays.
    uchar BorderStyle() const; // 0 none, 1 single line
    void setBorderStyle(int value);
    uchar MaxLength() const; // 0: no limit
    void setMaxLength(int value);
    uint BackColor() const; // OLE colour (&HBBGGRR or a system colour)
    void setBackColor(uint value);
    int FontSize() const;        // 0 once the stored size is 5 or less
    void setFontSize(int value); // ignored once the stored size is 5 or less
    QString Value() const;       // the text as it stands
    void setValue(const QString& value);
    // Number mode: the text's leading number in its shortest form ("12.50" -> "12.5", "" -> "0");
    // throws controls::Error (overflow) for a number beyond a double's range.
    QString Text() const;
    void setText(const QVariant& value); // a null QVariant empties the box
    uchar Appearance() const;            // 0 flat, 1 three-dimensional
    void setAppearance(int value);
    bool Enabled() const;
    void setEnabled(bool value); // enables or disables the inner box (the control stays a container)
    bool Number() const { return number_; }
    void setNumber(bool value);
    QString Mask() const { return mask_; } // kept and saved; nothing uses it
    void setMask(const QString& value) { mask_ = value; }
    using QWidget::setMask;

    QLineEdit* input() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void InitProperties() override;
    void ReadProperties(const PropertyBag& bag) override;
    void WriteProperties(PropertyBag& bag) const override;

signals:
    // Before the focus leaves the box; *Cancel = true keeps it there.
    void Validate(bool* Cancel);
    // Every character typed, before the box's own filtering, also each character an input method
    // commits; set *KeyAscii to change or drop it.
    void KeyPress(int* KeyAscii);
    // Every key pressed, before the box's own key handling; set *KeyCode to change it or 0 to drop it.
    void KeyDown(int* KeyCode, int Shift);
    // Declared for hosts; the box never raises them.
    void KeyUp(int* KeyCode, int Shift);
    void KeyUpV(int* KeyCode, int Shift);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class KXTextInput;
    void inputKeyPress(QKeyEvent* event);
    void inputMethod(QInputMethodEvent* event);
    void inputFocusIn(QFocusEvent* event);
    bool inputFocusOut(QFocusEvent* event);
    int caret() const;
    // Number mode: the character as the box takes it, 0 when refused; before is text about to be inserted
    // ahead of it.
    int numberChar(int A, const QString& before) const;

    void applyBorderStyle(int value) const;
    void applyAppearance(int value) const;
    void applyBackColor(uint value) const;
    void applyMaxLength(int value) const;
    void setBase(const QColor& color) const;

    KXTextInput* TxtInput;
    FocusEntry focusEntry_;
    uchar borderStyle_ = 0;
    bool enabled_ = false;
    uchar appearance_ = 0;
    uint backColor_ = 0;
    uchar fontSize_ = 0;
    bool number_ = false;
    qint16 maxLength_ = 0;
    QString mask_;
};

} // namespace controls
