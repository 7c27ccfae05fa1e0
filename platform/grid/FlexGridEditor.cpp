// The grid's in-cell editor: opening it on a cell, its text and selection, closing it, and the events of
// its line edit.
#include "platform/grid/FlexGridEditor.h"

#include "platform/ui/WholeCharacters.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace grid {

namespace {
// The limit stops further typing; a longer text is shown whole, never cut by opening it.
int limitFor(int maxLength, const QString& text) {
    return maxLength > 0 ? std::max(maxLength, int(text.size())) : 32767;
}
} // namespace

FlexGridEditor::FlexGridEditor(Grid& grid, QWidget* parent) : grid_(grid), edit_(new QLineEdit(parent)) {
    edit_->setFrame(false);
    ui::KeepWholeCharacters(edit_);
    edit_->hide();
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (open_ && !loading_) grid_.changeEdit();
    });
}

FlexGridEditor::~FlexGridEditor() {
    // The line edit belongs to the grid's widget and may outlive this: none of its events reaches the grid.
    open_ = false;
    edit_->removeEventFilter(this);
}

void FlexGridEditor::Open(int row, int col, const QString& text, Qt::Alignment alignment) {
    loading_ = true;
    edit_->setMaxLength(limitFor(maxLength_, text));
    edit_->setText(text);
    edit_->setFont(edit_->parentWidget()->font());
    edit_->setAlignment(alignment);
    loading_ = false;
    open_ = true;
    keyed_ = false;
    row_ = row;
    col_ = col;
    Place();
    edit_->show();
    edit_->raise();
    if (!grid_.holdsFocus()) edit_->setFocus(Qt::OtherFocusReason);
    edit_->selectAll();
}

void FlexGridEditor::Close(bool cancel) {
    if (!open_) return;
    open_ = false;
    const int r = row_, c = col_;
    const QString text = edit_->text();
    if (edit_->hasFocus()) edit_->parentWidget()->setFocus(Qt::OtherFocusReason);
    edit_->hide();
    if (!cancel) grid_.commit(r, c, text);
    grid_.afterEdit(r, c);
}

void FlexGridEditor::Start(char32_t ch) {
    edit_->setText(QString::fromUcs4(&ch, 1));
    keyed_ = true;
}

void FlexGridEditor::Put(int key) {
    if (key >= 32)
        edit_->insert(QString(QChar(key)));
    else if (key == 8)
        edit_->backspace();
}

void FlexGridEditor::Place() {
    const std::optional<QRect> r = grid_.cellRect(row_, col_);
    if (!r) return;
    edit_->setGeometry(r->x(), r->y(), std::max(1, r->width() - 1), std::max(1, r->height() - 1));
}

QString FlexGridEditor::Text() const {
    return open_ ? edit_->text() : QString();
}

void FlexGridEditor::SetText(const QString& text) {
    if (open_) edit_->setText(text);
}

void FlexGridEditor::SetMaxLength(int length) {
    maxLength_ = std::max(0, length);
    if (open_) edit_->setMaxLength(limitFor(maxLength_, edit_->text()));
}

int FlexGridEditor::SelStart() const {
    return open_ ? (edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition()) : 0;
}

void FlexGridEditor::SetSelStart(int start) {
    if (open_) edit_->setCursorPosition(start);
}

int FlexGridEditor::SelLength() const {
    return open_ ? int(edit_->selectedText().size()) : 0;
}

void FlexGridEditor::SetSelLength(int length) {
    if (!open_) return;
    edit_->setSelection(edit_->cursorPosition(), length);
}

bool FlexGridEditor::eventFilter(QObject* watched, QEvent* e) {
    if (watched != edit_) return QObject::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::KeyPress:
        if (!open_) return false;
        keyed_ = true;
        return grid_.keyPress(*static_cast<QKeyEvent*>(e));
    case QEvent::MouseButtonDblClick:
        // The second click of the double-click that opened the cell lands on its editor, which would select
        // only the word under it: the whole text stays selected, so that a typed key starts the cell anew.
        if (!open_ || keyed_) return false;
        edit_->selectAll();
        return true;
    case QEvent::KeyRelease:
        return grid_.keyRelease(*static_cast<QKeyEvent*>(e));
    case QEvent::InputMethod: {
        auto* im = static_cast<QInputMethodEvent*>(e);
        if (!open_ || im->commitString().isEmpty()) return false;
        keyed_ = true;
        const QString kept = grid_.inputMethod(im->commitString());
        if (!open_) return true;
        im->setCommitString(kept, im->replacementStart(), im->replacementLength());
        return false;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        grid_.focusLeft();
        if (open_ && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) Close(false);
        return false;
    }
    default:
        return false;
    }
}

} // namespace grid
