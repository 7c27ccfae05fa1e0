#pragma once

// An offscreen test never waits for ever on a window nobody answers: a modal dialog or a popup still open
// after the bound (a message box not answered through the hook, a dialog the test did not expect, a list
// waiting for its choice) fails the test it opened in, named, and is closed, so its event loop ends and the
// test goes on to its end instead of holding the whole program until ctest ends it.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace testguard {

// Generous, for a loaded machine: no test answers a window this late.
constexpr int kUnansweredBoundMs = 60000;

class UnansweredWindows : public QObject {
public:
    explicit UnansweredWindows(QObject* parent = nullptr) : QObject(parent) {
        // Looked at from whatever event loop runs: the test's own or the dialog's.
        timer_.setInterval(1000);
        connect(&timer_, &QTimer::timeout, this, &UnansweredWindows::look);
        timer_.start();
    }

private:
    void look() {
        QWidget* open = QApplication::activePopupWidget();
        if (!open) open = QApplication::activeModalWidget();
        if (open != seen_) {
            seen_ = open;
            since_.start();
            return;
        }
        if (!open || since_.elapsed() < kUnansweredBoundMs) return;
        ADD_FAILURE() << "a " << (open->isModal() ? "modal window" : "popup") << " was left unanswered for "
                      << kUnansweredBoundMs / 1000 << " s and is closed: " << open->metaObject()->className()
                      << " \"" << open->objectName().toStdString() << "\" titled \""
                      << open->windowTitle().toStdString() << "\"";
        seen_ = nullptr;
        const QPointer<QWidget> window(open);
        if (auto* dialog = qobject_cast<QDialog*>(open))
            dialog->reject();
        else
            open->close();
        // A window that refuses to close still goes: its event loop ends when it is hidden.
        if (window && window->isVisible()) window->hide();
    }

    QTimer timer_;
    QPointer<QWidget> seen_;
    QElapsedTimer since_;
};

} // namespace testguard
