#include "tests/support/raylib_window.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>

// raylib's window backend, RGFW, keeps its connection to the X server here.
extern "C" void* RGFW_getDisplay_X11(void);

Xvfb& RaylibWindow::server()
{
    static Xvfb x;
    return x;
}

void RaylibWindow::SetUp()
{
    ASSERT_TRUE(server().running()) << "Xvfb did not start";
    if (!IsWindowReady()) {
        setenv("DISPLAY", server().display().c_str(), 1);
        SetTraceLogLevel(LOG_WARNING);
        InitWindow(320, 240, "Quick taps");
        ASSERT_TRUE(IsWindowReady());
    }
    display = static_cast<Display*>(RGFW_getDisplay_X11());
    ASSERT_NE(display, nullptr);
    // With no window manager, the keyboard follows the pointer into the window.
    auto window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(GetWindowHandle()));
    XWarpPointer(display, 0, window, 0, 0, 0, 0, 160, 120);
    XSync(display, False);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!IsCursorOnScreen() && std::chrono::steady_clock::now() < deadline) frame();
    ASSERT_TRUE(IsCursorOnScreen()) << "the pointer never entered the window";
}

void RaylibWindow::frame()
{
    BeginDrawing();
    ClearBackground(RAYWHITE);
    EndDrawing();
}
