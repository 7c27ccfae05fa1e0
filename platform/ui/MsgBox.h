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

int MsgBox(const QString& text, Icon icon = Icon::None, const QString& title = {}, Buttons buttons = Buttons::Ok,
           Answer defaultAnswer = AnswerOk, QWidget* parent = nullptr);

// While a hook is set it answers every message box instead of the screen; returns the previous hook.
using MsgBoxHook = std::function<int(const Message&)>;
MsgBoxHook SetMsgBoxHook(MsgBoxHook hook);

// The text of a trapped error: the operation's phrase, LF, CR, the error number, two blanks, the description.
QString ErrorText(const QString& phrase, int number, const QString& description);

} // namespace ui
