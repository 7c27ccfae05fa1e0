// No window opens larger than the screen's available area, nor outside it.
#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(ScreenFit, ARectangleIsMadeNoLargerThanTheAreaAndMovedInside) {
    const QRect area(0, 30, 1093, 584); // 1366 × 768 at 125 %, less a panel
    const struct {
        const char* what;
        QRect outer;
        QSize least;
        QRect fitted;
    } cases[] = {
        {"inside stays", QRect(10, 40, 800, 500), {}, QRect(10, 40, 800, 500)},
        {"too tall", QRect(0, 30, 1024, 740), {}, QRect(0, 30, 1024, 584)},
        {"too wide and tall", QRect(0, 0, 1280, 875), {}, QRect(0, 30, 1093, 584)},
        {"past the bottom right", QRect(600, 400, 800, 500), {}, QRect(293, 114, 800, 500)},
        {"above and left of it", QRect(-50, -20, 300, 200), {}, QRect(0, 30, 300, 200)},
        {"least size larger: top left on the area", QRect(200, 200, 1200, 700), QSize(1100, 600),
         QRect(0, 30, 1100, 600)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::FitInto(c.outer, area, c.least), c.fitted) << c.what;
}

// As they are shown: a window and a dialog too large for the screen, one placed below it, and a sub-window
// larger than the work area it opens in.
TEST(ScreenFit, WindowsAndDialogsShownFitTheScreenAndSubWindowsTheirArea) {
    ui::InstallScreenFit();
    struct Removed {
        ~Removed() { ui::RemoveScreenFit(); }
    } removed;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto inside = [&](const QWidget& w) {
        return area.contains(w.frameGeometry()) && area.contains(w.geometry());
    };

    QWidget window;
    window.resize(area.size() + QSize(300, 200));
    window.show();
    EXPECT_TRUE(inside(window)) << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
                                << window.frameGeometry().width() << "x" << window.frameGeometry().height();

    QDialog dialog(&window);
    dialog.resize(area.width() / 2, area.height() + 100);
    dialog.show();
    EXPECT_TRUE(inside(dialog));
    EXPECT_EQ(dialog.width(), area.width() / 2);

    QDialog placed;
    placed.resize(200, 100);
    placed.move(area.right() - 50, area.bottom() - 20);
    placed.show();
    EXPECT_TRUE(inside(placed));
    EXPECT_EQ(placed.size(), QSize(200, 100));

    QMdiArea mdi;
    mdi.resize(500, 300);
    mdi.show();
    auto* sub = mdi.addSubWindow(new QWidget);
    sub->resize(700, 450);
    sub->show();
    EXPECT_TRUE(mdi.viewport()->rect().contains(sub->geometry()));
    sub->showMaximized();
    EXPECT_EQ(sub->geometry(), mdi.viewport()->rect());

    // Taken off, the rule sizes nothing.
    ui::RemoveScreenFit();
    QWidget free;
    free.resize(area.size() + QSize(300, 200));
    free.show();
    EXPECT_EQ(free.size(), area.size() + QSize(300, 200));
}

} // namespace
