// Windows docked beside the main window stay on its screen: the rule, on a 1280 x 800 screen
// with a 1024 x 600 main window, for the large map (500 wide, left of it) and the enlarged rear
// window (664 wide, right of it).
#include "skin/dockplace.h"

#include <gtest/gtest.h>

using namespace talvo;

TEST(DockPlace, ADockedWindowStaysOnTheScreen)
{
    const QRect screen(0, 0, 1280, 800);
    struct Case
    {
        const char* what;
        QRect owner;
        QRect wanted;
        QRect placed;
    };
    const auto mapLeftOf = [](const QRect& owner) { return QRect(owner.left() - 501, owner.top(), 500, 600); };
    const auto rearRightOf = [](const QRect& owner) { return QRect(owner.left() + 1025, owner.top(), 664, 537); };
    const QRect atCorner(0, 0, 1024, 600);
    const QRect inMiddle(700, 100, 1024, 600); // the owner itself runs off the right edge
    const QRect roomLeft(510, 50, 1024, 600);
    const Case cases[] = {
        {"map at the corner: no room either side, over the owner at the left edge", atCorner, mapLeftOf(atCorner),
         QRect(0, 0, 500, 600)},
        {"map with room on the left stays", roomLeft, mapLeftOf(roomLeft), mapLeftOf(roomLeft)},
        {"rear at the corner: over the owner at the right edge", atCorner, rearRightOf(atCorner),
         QRect(1280 - 664, 0, 664, 537)},
        {"rear with no room right but room left: docked on the left", inMiddle, rearRightOf(inMiddle),
         QRect(700 - 1 - 664, 100, 664, 537)},
        {"below the bottom edge: moved up", QRect(510, 400, 1024, 600), mapLeftOf(QRect(510, 400, 1024, 600)),
         QRect(9, 200, 500, 600)},
        {"a wide screen keeps everything", atCorner.translated(700, 0), mapLeftOf(atCorner.translated(700, 0)),
         mapLeftOf(atCorner.translated(700, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = DockedOnScreen(c.wanted, c.owner, screen);
        EXPECT_EQ(placed, c.placed);
        EXPECT_TRUE(screen.contains(placed));
    }
    // On a screen of the second monitor to the right, the same rule with its own edges.
    const QRect second(1280, 0, 1920, 1080);
    const QRect owner(1280, 0, 1024, 600);
    EXPECT_EQ(DockedOnScreen(mapLeftOf(owner), owner, second), QRect(1280 + 1025, 0, 500, 600));
    EXPECT_EQ(DockedOnScreen(mapLeftOf(owner), owner, QRect()), mapLeftOf(owner)) << "no screen known";
}
