#pragma once

#include <gtest/gtest.h>

#include "raylib.h"
#include "tests/support/xvfb.h"
// After gtest and raylib: Xlib's macros and its Font would clash with them.
#define _XTYPEDEF_FONT
#include <X11/Xlib.h>

// One X server and one window for the whole process: raylib does not open a
// second window after closing the first. `display` is raylib's own
// connection, on which XTest's events wait in its queue for the next poll.
class RaylibWindow : public ::testing::Test {
protected:
    static Xvfb& server();
    Display* display = nullptr;

    void SetUp() override;

    // One frame as the game runs it: the frame's end polls the events.
    static void frame();
};
