#pragma once

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>
#include <functional>

namespace testdlg {

// Runs `run`, which opens a modal dialog named `name`; once that dialog shows, `act` answers it (by default
// the user cancels it). The dialog is looked for while its own event loop runs.
inline void WithDialog(
    const QString& name, const std::function<void()>& run,
    const std::function<void(QDialog*)>& act = [](QDialog* d) { d->reject(); }) {
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&closer, &name, &act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == name) {
                closer.stop();
                act(d);
                return;
            }
    });
    closer.start(10);
    run();
    closer.stop();
}

} // namespace testdlg
