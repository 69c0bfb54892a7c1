// On the desktop the window may take any size, and full screen, while the
// program keeps its own screen size: its picture is scaled to the largest
// rectangle of the same shape that fits the window, centred, with black bars.
#include "platform/native_window.h"
#include "platform/raylib_hooks.h"
#include "raylib.h"
#include "rlgl.h"

static struct {
    int width, height;                  // The program's screen, as it draws it
    int windowWidth, windowHeight;      // The window it was last fitted to
    int x, y, drawnWidth, drawnHeight;  // Where it is drawn, from the window's top left
} picture = { 0 };

void WindowOpening(int screenWidth, int screenHeight)
{
    picture.width = picture.windowWidth = picture.drawnWidth = screenWidth;
    picture.height = picture.windowHeight = picture.drawnHeight = screenHeight;
}

// Reads where the pointer is now: a window that grows or moves under a still
// pointer reports no motion
static void ReadPointer(void)
{
    int x, y;
    if (ReadNativePointer(&x, &y)) SetPointerRaw((Vector2){ (float)x, (float)y });
}

void FitPictureToWindow(int width, int height)
{
    int drawnWidth = width;
    int drawnHeight = width*picture.height/picture.width;
    if (drawnHeight > height)
    {
        drawnHeight = height;
        drawnWidth = height*picture.width/picture.height;
    }
    picture.windowWidth = width;
    picture.windowHeight = height;
    picture.x = (width - drawnWidth)/2;
    picture.y = (height - drawnHeight)/2;
    picture.drawnWidth = drawnWidth;
    picture.drawnHeight = drawnHeight;

    SetPictureViewport(picture.width, picture.height, picture.x, height - picture.y - drawnHeight, drawnWidth, drawnHeight);

    // The pointer reads the point of the picture drawn under its pixel's centre
    bool scaled = (drawnWidth != picture.width) || (drawnHeight != picture.height);
    float centre = scaled? 0.5f : 0.0f;
    SetPointerMapping((Vector2){ centre - picture.x, centre - picture.y }, (Vector2){ (float)picture.width/drawnWidth, (float)picture.height/drawnHeight });
    ReadPointer();
}

void WindowResized(int width, int height)
{
    FitPictureToWindow(width, height);
}

// A press in a bar does nothing, as a press outside the window
bool PressLandsOnPicture(void)
{
    Vector2 p = GetPointerRaw();
    return (p.x >= picture.x) && (p.x < picture.x + picture.drawnWidth) && (p.y >= picture.y) && (p.y < picture.y + picture.drawnHeight);
}

// The program clears its whole window, so the bars are cleared black again
// before every swap
void ClearWindowBars(void)
{
    if ((picture.drawnWidth == picture.windowWidth) && (picture.drawnHeight == picture.windowHeight)) return;

    const int beyond = 1 << 15;    // Beyond any window, even one grown since the last fit
    int bottom = picture.windowHeight - picture.y - picture.drawnHeight;
    const int bars[4][4] = {
        { 0, 0, picture.x, beyond },
        { picture.x + picture.drawnWidth, 0, beyond, beyond },
        { 0, 0, beyond, bottom },
        { 0, bottom + picture.drawnHeight, beyond, beyond },
    };
    rlEnableScissorTest();
    rlClearColor(0, 0, 0, 255);
    for (int i = 0; i < 4; i++)
    {
        if ((bars[i][2] <= 0) || (bars[i][3] <= 0)) continue;
        rlScissor(bars[i][0], bars[i][1], bars[i][2], bars[i][3]);
        rlClearScreenBuffers();
    }
    rlDisableScissorTest();
}

// F11 and Alt+Enter switch full screen, whatever screen the program shows
static bool fullScreenAsked = false;

void KeyWentDown(KeyboardKey key, bool alt)
{
    if ((key == KEY_F11) || (((key == KEY_ENTER) || (key == KEY_KP_ENTER)) && alt)) fullScreenAsked = true;
}

void WindowEventsPolled(void)
{
    if (fullScreenAsked)
    {
        fullScreenAsked = false;
        SwitchFullScreen();
    }
}
