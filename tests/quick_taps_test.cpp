// Taps quicker than a frame on the desktop raylib we build, in a real window
// on a private X server. xdotool cannot place events between two polls, so
// XTest injects them on raylib's own connection: once XSync returns they wait
// in its queue, and the next frame's poll reads them all.
#include <algorithm>
#include <utility>
#include <vector>

#include "tests/support/raylib_window.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

class QuickTaps : public RaylibWindow {
protected:
    // Frames with presses and releases sent before the given frames' polls;
    // counts the frames in which `pressed` holds and those in which `down` does.
    template <typename Pressed, typename Down>
    std::pair<int, int> play(void (*event)(Display*, bool), std::vector<int> presses, std::vector<int> releases,
                             Pressed pressed, Down down)
    {
        std::pair<int, int> counted;
        for (int n = 0; n < 10; n++) {
            if (std::find(presses.begin(), presses.end(), n) != presses.end()) event(display, true);
            if (std::find(releases.begin(), releases.end(), n) != releases.end()) event(display, false);
            XSync(display, False);
            frame();
            counted.first += pressed();
            counted.second += down();
        }
        return counted;
    }
};

namespace {

void leftButton(Display* display, bool press) { XTestFakeButtonEvent(display, 1, press, 0); }

void spaceKey(Display* display, bool press)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_space), press, 0);
}

} // namespace

TEST_F(QuickTaps, TwoClicksInConsecutiveFramesMakeTwoPresses)
{
    auto [presses, downFrames] = play(leftButton, {0, 1}, {0, 1}, [] { return IsMouseButtonPressed(MOUSE_BUTTON_LEFT); },
                                      [] { return IsMouseButtonDown(MOUSE_BUTTON_LEFT); });
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(downFrames, 2);
    EXPECT_TRUE(IsMouseButtonUp(MOUSE_BUTTON_LEFT));
}

TEST_F(QuickTaps, TwoKeyTapsInConsecutiveFramesMakeTwoPressesAndAHeldKeyOne)
{
    auto pressed = [] { return IsKeyPressed(KEY_SPACE); };
    auto down = [] { return IsKeyDown(KEY_SPACE); };
    auto [presses, downFrames] = play(spaceKey, {0, 1}, {0, 1}, pressed, down);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(downFrames, 2);
    EXPECT_TRUE(IsKeyUp(KEY_SPACE));

    // Held from the second frame to the sixth: down in frames 1 to 4.
    auto [heldPresses, heldDown] = play(spaceKey, {1}, {5}, pressed, down);
    EXPECT_EQ(heldPresses, 1);
    EXPECT_EQ(heldDown, 4);
}

