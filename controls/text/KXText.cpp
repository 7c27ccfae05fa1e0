#include "controls/text/KXText.h"

#include "controls/frame/ControlError.h"
#include "controls/frame/LineBox.h"
#include "controls/frame/VbKeys.h"
#include "controls/text/TalmiroText.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/VbText.h"
#include "platform/ui/WholeCharacters.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <stdexcept>

namespace controls {

namespace {

constexpr uint kFocusColor = 0xFFFFC0; // pale cyan while the box has the focus
constexpr uint kLeftColor = 0xFFFFFF;  // white after it loses it
constexpr int kNoLimit = 32767;

// Set while a cancelled validation puts the focus back, so the boxes it passes through stay quiet.
bool gRestoringFocus = false;

QString source() {
    return QStringLiteral("TalmiroText.KXText");
}

} // namespace

// The inner one-line box: hands its keys and focus changes to the control first.
class KXTextInput : public LineBox {
public:
    KXTextInput(KXText* owner) : LineBox(owner), owner_(owner) {}

    void baseKeyPress(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }
    void baseInputMethod(QInputMethodEvent* e) { QLineEdit::inputMethodEvent(e); }

protected:
    void keyPressEvent(QKeyEvent* e) override { owner_->inputKeyPress(e); }
    void inputMethodEvent(QInputMethodEvent* e) override { owner_->inputMethod(e); }
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        if (!gRestoringFocus) owner_->inputFocusIn(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        // Kept for the case the host cancels the move and the focus stays.
        const int start = selectionStart();
        const int length = int(selectedText().size());
        const int cursor = cursorPosition();
        QLineEdit::focusOutEvent(e);
        if (owner_->inputFocusOut(e)) return;
        if (length == 0)
            setCursorPosition(cursor);
        else if (cursor == start)
            setSelection(start + length, -length);
        else
            setSelection(start, length);
    }

private:
    KXText* owner_;
};

KXText::KXText(QWidget* parent)
    : Control(QString::fromLatin1(TalmiroText::kLibrary), parent), StoredSelection(source()) {
    TxtInput = new KXTextInput(this);
    TxtInput->setObjectName(QStringLiteral("TxtInput"));
    setFocusProxy(TxtInput);
    ui::KeepWholeCharacters(TxtInput);
    // The box as designed: single 3-D border, window background, 9 points.
    applyMaxLength(0);
    applyBorderStyle(1);
    applyAppearance(1);
    applyBackColor(ui::vbWindowBackground);
    QFont f = TxtInput->font();
    f.setPointSize(9);
    TxtInput->setFont(f);
    // A control made in code starts as a newly placed one.
    InitProperties();
    resize(TxtInput->sizeHint());
}

QLineEdit* KXText::input() const {
    return TxtInput;
}
QSize KXText::sizeHint() const {
    return TxtInput->sizeHint();
}
QSize KXText::minimumSizeHint() const {
    return TxtInput->minimumSizeHint();
}

void KXText::InitProperties() {
    borderStyle_ = 1;
    enabled_ = true;
    appearance_ = 1;
    backColor_ = ui::vbWindowBackground;
    fontSize_ = 9;
    number_ = false;
    maxLength_ = 0;
    mask_.clear();
    clearStoredSelection();
}

void KXText::ReadProperties(const PropertyBag& bag) {
    borderStyle_ = uchar(bag.ReadProperty(QStringLiteral("BorderStyle"), 0).toUInt());
    enabled_ = bag.ReadProperty(QStringLiteral("Enabled"), false).toBool();
    appearance_ = uchar(bag.ReadProperty(QStringLiteral("Appearance"), 0).toUInt());
    backColor_ = bag.ReadProperty(QStringLiteral("BackColor"), 0).toUInt();
    fontSize_ = uchar(bag.ReadProperty(QStringLiteral("FontSize"), 0).toUInt());
    number_ = bag.ReadProperty(QStringLiteral("Number"), false).toBool();
    maxLength_ = qint16(bag.ReadProperty(QStringLiteral("MaxLength"), 0).toInt());

    applyMaxLength(maxLength_);
    applyBorderStyle(borderStyle_);
    applyAppearance(appearance_);
    applyBackColor(backColor_);
    if (fontSize_ == 0) fontSize_ = 9;
    QFont f = TxtInput->font();
    f.setPointSize(fontSize_);
    TxtInput->setFont(f);
    TxtInput->setEnabled(enabled_);
    setNumber(number_);

    mask_ = bag.ReadProperty(QStringLiteral("Mask"), QString()).toString();
}

void KXText::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("BorderStyle"), int(borderStyle_), 0);
    bag.WriteProperty(QStringLiteral("Enabled"), enabled_, false);
    bag.WriteProperty(QStringLiteral("Appearance"), int(appearance_), 0);
    bag.WriteProperty(QStringLiteral("BackColor"), backColor_, 0);
    bag.WriteProperty(QStringLiteral("FontSize"), int(fontSize_), 0);
    bag.WriteProperty(QStringLiteral("Number"), number_, false);
    bag.WriteProperty(QStringLiteral("MaxLength"), int(maxLength_), 0);
    bag.WriteProperty(QStringLiteral("Mask"), mask_, QString());
}

// --- properties

void KXText::applyBorderStyle(int value) const {
    TxtInput->setBorder(value, source());
}

void KXText::applyAppearance(int value) const {
    TxtInput->setAppearance(value, source());
}

void KXText::setBase(const QColor& color) const {
    QPalette p = TxtInput->palette();
    p.setColor(QPalette::Base, color);
    TxtInput->setPalette(p);
}

void KXText::applyBackColor(uint value) const {
    if (!ui::IsValidOleColor(value)) throw Error::InvalidPropertyValue(source());
    setBase(ui::OleColorToQColor(value));
}

void KXText::applyMaxLength(int value) const {
    TxtInput->setMaxLength(value == 0 ? kNoLimit : value);
}

uchar KXText::BorderStyle() const {
    applyBorderStyle(borderStyle_);
    return borderStyle_;
}

void KXText::setBorderStyle(int value) {
    applyBorderStyle(value);
    borderStyle_ = uchar(value);
}

uchar KXText::MaxLength() const {
    applyMaxLength(maxLength_);
    return uchar(maxLength_);
}

void KXText::setMaxLength(int value) {
    if (value < 0 || value > 255) throw Error::Overflow(source());
    applyMaxLength(value);
    maxLength_ = qint16(value);
}

uint KXText::BackColor() const {
    applyBackColor(backColor_);
    return backColor_;
}

void KXText::setBackColor(uint value) {
    applyBackColor(value);
    backColor_ = value;
}

int KXText::FontSize() const {
    if (fontSize_ < 6) return 0;
    QFont f = TxtInput->font();
    f.setPointSize(fontSize_);
    TxtInput->setFont(f);
    return fontSize_;
}

void KXText::setFontSize(int value) {
    if (fontSize_ < 6) return;
    if (value <= 0) throw Error::InvalidPropertyValue(source());
    QFont f = TxtInput->font();
    f.setPointSize(value);
    TxtInput->setFont(f);
    // The box already took the size; only the stored byte refuses it.
    if (value > 255) throw Error::Overflow(source());
    fontSize_ = uchar(value);
}

QString KXText::Value() const {
    return TxtInput->text();
}
void KXText::setValue(const QString& value) {
    TxtInput->setText(value);
}

QString KXText::Text() const {
    if (!number_) return TxtInput->text();
    double value = 0;
    try {
        value = ui::Val(TxtInput->text());
    } catch (const std::overflow_error&) {
        // Hundreds of digits: the call fails like any other property call of the control.
        throw Error::Overflow(source());
    }
    QString s = ui::Str(value);
    if (s.startsWith(QLatin1Char(' '))) s.remove(0, 1);
    return s;
}

void KXText::setText(const QVariant& value) {
    if (value.isNull())
        TxtInput->clear();
    else if (value.typeId() == QMetaType::Bool)
        TxtInput->setText(value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    else
        TxtInput->setText(value.toString());
}

uchar KXText::Appearance() const {
    applyAppearance(appearance_);
    return appearance_;
}

void KXText::setAppearance(int value) {
    applyAppearance(value);
    appearance_ = uchar(value);
}

bool KXText::Enabled() const {
    TxtInput->setEnabled(enabled_);
    return enabled_;
}

void KXText::setEnabled(bool value) {
    enabled_ = value;
    TxtInput->setEnabled(value);
}

void KXText::setNumber(bool value) {
    number_ = value;
    // Digits must reach the box as keys, not through an input method.
    TxtInput->setAttribute(Qt::WA_InputMethodEnabled, !value);
}

void KXText::resizeEvent(QResizeEvent*) {
    TxtInput->setGeometry(rect());
}

// --- focus and keys

int KXText::caret() const {
    return TxtInput->hasSelectedText() ? TxtInput->selectionStart() : TxtInput->cursorPosition();
}

void KXText::inputFocusIn(QFocusEvent* event) {
    // A context menu or a dialog handing the focus back leaves the caret where the user put it.
    if (!focusEntry_.entering(event->reason())) return;
    // Selection from the start to the end: the caret position reads 0 while the whole text is selected.
    TxtInput->setSelection(0, int(TxtInput->text().size()));
    setBase(ui::OleColorToQColor(kFocusColor));
}

bool KXText::inputFocusOut(QFocusEvent* event) {
    const bool moving = MovesBetweenControls(event->reason());
    if (moving && !gRestoringFocus && TxtInput->isVisible() && TxtInput->isEnabled()) {
        bool cancel = false;
        emit Validate(&cancel);
        if (cancel) {
            gRestoringFocus = true;
            TxtInput->setFocus(Qt::OtherFocusReason);
            gRestoringFocus = false;
            if (TxtInput->hasFocus()) return false;
        }
    }
    if (focusEntry_.leaving(event->reason())) setBase(ui::OleColorToQColor(kLeftColor));
    return true;
}

void KXText::inputKeyPress(QKeyEvent* event) {
    const int keyCode = VbKeyCode(event);
    int K = keyCode;
    if (keyCode != 0) {
        emit KeyDown(&K, VbShift(event->modifiers()));
        if (K == vbKeyReturn) {
            SendTab(TxtInput);
            K = 0;
        }
        if (caret() == TxtInput->text().size() && K == vbKeyRight) {
            K = 0;
            SendTab(TxtInput);
        }
        if (K == vbKeyLeft && caret() == 0) {
            K = 0;
            SendTab(TxtInput, true);
        }
    }

    const int keyAscii = VbKeyAscii(event);
    int A = keyAscii;
    if (keyAscii != 0) {
        emit KeyPress(&A);
        if (number_) {
            if (A == 8) {
                if (caret() == 0) {
                    SendTab(TxtInput, true);
                    A = 0;
                }
            } else {
                A = numberChar(A, QString());
            }
        }
    }

    if (K == keyCode && A == keyAscii) {
        TxtInput->baseKeyPress(event);
        return;
    }
    // The host or the box changed the key: what is left of it takes effect, nothing else.
    event->accept();
    if (K != 0 && K != keyCode) {
        if (const int key = QtKeyFromVbKeyCode(K)) {
            QKeyEvent changed(QEvent::KeyPress, key, event->modifiers());
            TxtInput->baseKeyPress(&changed);
        }
    }
    if (A == 8)
        TxtInput->backspace();
    else if (A >= 32 && A < 65536 && A != 127)
        TxtInput->insert(QString(QChar(char16_t(A))));
}

int KXText::numberChar(int A, const QString& before) const {
    if (A == '.') {
        // A second point would make the number read back as less than what was typed.
        QString rest = TxtInput->text();
        if (TxtInput->hasSelectedText())
            rest.remove(TxtInput->selectionStart(), TxtInput->selectedText().size());
        return rest.contains(QLatin1Char('.')) || before.contains(QLatin1Char('.')) ? 0 : A;
    }
    return A >= '0' && A <= '9' ? A : 0;
}

// Text an input method commits (the way Chinese is typed) is typed text: each character raises KeyPress
// first and is inserted as the host left it, or not at all when the host cleared it.
void KXText::inputMethod(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    if (committed.isEmpty()) {
        TxtInput->baseInputMethod(event);
        return;
    }
    QString kept;
    for (const char32_t c : committed.toUcs4()) {
        int A = int(c);
        emit KeyPress(&A);
        if (number_) A = numberChar(A, kept);
        if (A >= 32 && A != 127 && A <= 0x10FFFF) {
            const char32_t code = char32_t(A);
            kept += QString::fromUcs4(&code, 1);
        }
    }
    QInputMethodEvent changed(event->preeditString(), event->attributes());
    changed.setCommitString(kept, event->replacementStart(), event->replacementLength());
    TxtInput->baseInputMethod(&changed);
    event->setAccepted(changed.isAccepted());
}

} // namespace controls
