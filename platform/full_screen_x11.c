// Full screen on X11: borderless over the monitor the window is on, and back
// to the window's earlier size and place; the monitor's video mode stays.
#include <stdint.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/native_window.h"

bool ReadNativePointer(int *x, int *y)
{
    Window root, child;
    int rootX, rootY;
    unsigned int mask;
    return XQueryPointer(GetX11Display(), (Window)(uintptr_t)GetWindowHandle(), &root, &child, &rootX, &rootY, x, y, &mask);
}

// Full screen is asked of the window manager when one runs; without one the
// window itself covers its monitor
static bool WindowManagerRuns(Display *display)
{
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;

    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    bool runs = (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
        &type, &format, &count, &after, &data) == Success) && (count == 1);
    if (data != NULL) XFree(data);

    return runs;
}

void SwitchFullScreen(void)
{
    Display *display = GetX11Display();
    Window window = (Window)(uintptr_t)GetWindowHandle();
    if (WindowManagerRuns(display))
    {
        XEvent event = { 0 };
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;    // _NET_WM_STATE_TOGGLE
        event.xclient.data.l[1] = (long)XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        event.xclient.data.l[3] = 1;    // Asked by the application
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    }
    else
    {
        static bool covering = false;
        static XWindowAttributes windowed;
        if (!covering)
        {
            int x, y, width, height;
            if (!GetWindowMonitorArea(&x, &y, &width, &height) || !XGetWindowAttributes(display, window, &windowed)) return;
            XMoveResizeWindow(display, window, x, y, (unsigned int)width, (unsigned int)height);
            XRaiseWindow(display, window);
        }
        else XMoveResizeWindow(display, window, windowed.x, windowed.y, (unsigned int)windowed.width, (unsigned int)windowed.height);
        covering = !covering;
    }
    XFlush(display);
}
