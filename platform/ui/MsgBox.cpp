/*
 * Asks the user through a modal Qt dialog, or hands the question to a replaceable function.
 * Message boxes and input boxes each keep one process-wide hook; while it is set, the call packs
 * its arguments into a struct, returns the hook's answer as it is and builds no widget. Otherwise
 * the dialog runs in exec() and its result is mapped to an Answer or to the typed text.
 */
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace ui {

namespace {
// A function-local static is built at its first use, so a hook can be set even during static
// initialisation.
MsgBoxHook& hook() {
    static MsgBoxHook h;
    return h;
}

InputBoxHook& inputHook() {
    static InputBoxHook h;
    return h;
}

QMessageBox::StandardButton toButton(Answer a) {
    switch (a) {
    case AnswerCancel:
        return QMessageBox::Cancel;
    case AnswerYes:
        return QMessageBox::Yes;
    case AnswerNo:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}
} // namespace

MsgBoxHook SetMsgBoxHook(MsgBoxHook h) {
    // A moved-from std::function is in an unspecified state, so the next line must assign it.
    // Passing the returned hook back in restores it; an empty one brings the screen back.
    MsgBoxHook old = std::move(hook());
    hook() = std::move(h);
    return old;
}

int MsgBox(const QString& text, Icon icon, const QString& title, Buttons buttons, Answer defaultAnswer,
           QWidget* parent) {
    const Message m{text, title, icon, buttons, defaultAnswer};
    if (hook()) return hook()(m);

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setText(text);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::None:
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // This has to follow setStandardButtons, as Qt ignores a default button the box does not hold.
    // With Buttons::YesNo and AnswerOk nothing is set here and Qt chooses.
    box.setDefaultButton(toButton(defaultAnswer));
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return AnswerCancel;
    case QMessageBox::Yes:
        return AnswerYes;
    case QMessageBox::No:
        return AnswerNo;
    default:
        return AnswerOk;
    }
}

InputBoxHook SetInputBoxHook(InputBoxHook h) {
    InputBoxHook old = std::move(inputHook());
    inputHook() = std::move(h);
    return old;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, QWidget* parent,
                 Echo echo) {
    const Input request{prompt, title, defaultText, echo};
    if (inputHook()) return inputHook()(request);

    QInputDialog box(parent ? parent : QApplication::activeWindow());
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(prompt);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
    if (echo == Echo::Hidden) box.setTextEchoMode(QLineEdit::Password);
    box.setTextValue(defaultText);
    // Cancelling gives a null string; isEmpty() does not tell it from an empty line that was
    // accepted.
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

} // namespace ui
