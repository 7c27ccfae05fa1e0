#pragma once

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace ui {

// Makes a one-line box select its whole text whenever it receives the focus.
inline void SelectAllOnFocus(QLineEdit* box) {
    struct Filter : QObject {
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::FocusIn)
                // After the focus event: a mouse press would otherwise place the caret over the selection.
                QTimer::singleShot(0, watched,
                                   [box = static_cast<QLineEdit*>(watched)] { box->selectAll(); });
            return false;
        }
    };
    box->installEventFilter(new Filter(box));
}

} // namespace ui
