// Fitting a window's frame, the borders and title bar the window system draws around its
// client area, onto the screen's free area.
#include <gtest/gtest.h>

#include "ui/WindowPlacement.h"

namespace {

TEST(WindowPlacementTest, TheFrameTheWindowSystemDrawsLiesOnTheAreaToItsLastPixel) {
    const QMargins border(1, 20, 1, 5);  // a 1-pixel frame under a 20-pixel title bar
    // Rectangles are x, y, width, height, and margins are left, top, right, bottom. In the first
    // case the right border would end at 711 + 725 + 1 = 1437, past 1366, so x becomes 1366 - 1 -
    // 725 = 640. In "bigger every way" the client shrinks to 1280 - 1 - 1 = 1278 by 720 - 20 - 5 =
    // 695.
    const struct {
        const char* what;
        QRect client;
        // A negative side means that the frame is not known yet, and the client is then fitted as
        // if it had none: x becomes 1366 - 725 = 641.
        QMargins frame;
        QRect area;
        QRect fitted;
    } cases[] = {
        {"past the right edge", {711, 184, 725, 377}, border, {0, 0, 1366, 768}, {640, 184, 725, 377}},
        {"the client up to the edge, its border beyond", {641, 184, 725, 377}, border, {0, 0, 1366, 768},
         {640, 184, 725, 377}},
        {"the client on the left edge", {0, 100, 400, 300}, border, {0, 0, 1366, 768}, {1, 100, 400, 300}},
        {"the title bar above the area", {100, 5, 400, 300}, border, {0, 10, 1366, 758}, {100, 30, 400, 300}},
        {"as wide as the screen: the client gives up the borders", {0, 20, 1280, 600}, border, {0, 0, 1280, 720},
         {1, 20, 1278, 600}},
        {"bigger every way", {0, 0, 1400, 800}, border, {0, 0, 1280, 720}, {1, 20, 1278, 695}},
        {"on the area already", {639, 184, 725, 377}, border, {0, 0, 1366, 768}, {639, 184, 725, 377}},
        {"no frame told yet", {711, 184, 725, 377}, {}, {0, 0, 1366, 768}, {641, 184, 725, 377}},
        {"a frame told while the window is being framed", {711, 184, 725, 377}, {0, 0, -724, -376},
         {0, 0, 1366, 768}, {641, 184, 725, 377}},
        {"a second screen right of the first", {2700, 100, 300, 200}, border, {1366, 0, 1366, 768},
         {2431, 100, 300, 200}},
    };
    for (const auto& c : cases) {
        const QRect fitted = platform::FitClientInside(c.client, c.frame, c.area);
        EXPECT_EQ(fitted, c.fitted) << c.what;
        // This second check does not rest on the expected rectangles, so it also catches a wrong
        // entry in the table.
        const bool told = c.frame.left() >= 0 && c.frame.top() >= 0 && c.frame.right() >= 0 && c.frame.bottom() >= 0;
        EXPECT_TRUE(c.area.contains(fitted.marginsAdded(told ? c.frame : QMargins()))) << c.what;
    }
}

}  // namespace
