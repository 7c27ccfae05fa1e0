#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ui {

// Every message box of the client goes through MsgBox, so tests can answer it without a screen.
enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
// Answers keep the old numbering, which stored code and messages rely on.
enum Answer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

struct Message {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultAnswer = AnswerOk;
};

int MsgBox(const QString& text, Icon icon = Icon::None, const QString& title = {},
           Buttons buttons = Buttons::Ok, Answer defaultAnswer = AnswerOk, QWidget* parent = nullptr);

// While a hook is set it answers every message box instead of the screen; returns the previous hook.
using MsgBoxHook = std::function<int(const Message&)>;
MsgBoxHook SetMsgBoxHook(MsgBoxHook hook);

// An input box asks for one line of text. Through the same kind of hook as MsgBox, tests answer it without a
// screen.
// Hidden: every character typed shows as a dot (passwords).
enum class Echo { Normal, Hidden };
struct Input {
    QString prompt;
    QString title;
    QString defaultText;
    Echo echo = Echo::Normal;
};
// The text typed; empty when the user cancels (callers treat an empty answer as a cancel).
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                 QWidget* parent = nullptr, Echo echo = Echo::Normal);
using InputBoxHook = std::function<QString(const Input&)>;
InputBoxHook SetInputBoxHook(InputBoxHook hook);

} // namespace ui
