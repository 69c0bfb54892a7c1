// Full screen on Windows: a popup window the size of the window's monitor,
// and back to the window's earlier placement; the video mode stays.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/native_window.h"

bool ReadNativePointer(int *x, int *y)
{
    POINT point;
    if (!GetCursorPos(&point) || !ScreenToClient((HWND)GetWindowHandle(), &point)) return false;
    *x = point.x;
    *y = point.y;
    return true;
}

void SwitchFullScreen(void)
{
    static WINDOWPLACEMENT windowed = { sizeof(WINDOWPLACEMENT) };
    HWND window = (HWND)GetWindowHandle();
    LONG style = GetWindowLong(window, GWL_STYLE);
    if (style & WS_OVERLAPPEDWINDOW)
    {
        MONITORINFO monitor = { sizeof(MONITORINFO) };
        if (!GetWindowPlacement(window, &windowed) || !GetMonitorInfo(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
        SetWindowLong(window, GWL_STYLE, style & ~WS_OVERLAPPEDWINDOW);
        SetWindowPos(window, HWND_TOP, monitor.rcMonitor.left, monitor.rcMonitor.top, monitor.rcMonitor.right - monitor.rcMonitor.left,
            monitor.rcMonitor.bottom - monitor.rcMonitor.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    else
    {
        SetWindowLong(window, GWL_STYLE, style | WS_OVERLAPPEDWINDOW);
        SetWindowPlacement(window, &windowed);
        SetWindowPos(window, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    // Windows resizes at once: the next frame is drawn fitted already
    int width, height;
    GetWindowSizeRaw(&width, &height);
    FitPictureToWindow(width, height);
}
