// A gamepad plays as the keys and the left button, on every build: the left
// stick or d-pad walks as A and D, the south button jumps as Space, the north
// button restarts as R, and the right stick aims a cursor drawn over the
// picture, where the right trigger or shoulder clicks. Every connected pad
// together is one more holder of those keys and of the left button.
#include <math.h>
#include <stdbool.h>
#include <string.h>

#include "platform/raylib_hooks.h"
#include "raylib.h"
#include "rlgl.h"

#define PAD_SLOTS 4             // raylib's MAX_GAMEPADS
#define PAD_DEAD_ZONE 0.25f     // Of a stick's tilt, in any direction: a resting or worn stick does nothing
#define AIM_TOP_SPEED 900.0f    // Screen pixels a second, at full tilt; slower with the tilt's square
#define STEPS_A_SECOND 60.0f

// The right stick's aim, at the picture's centre until the pointer moves; it is
// drawn over the picture once a pad has aimed or blown a bubble, and hidden
// when the pointer moves again
static struct {
    Vector2 at;             // In the program's screen
    bool placed;
    bool shown;
} aim = { 0 };

typedef struct PadHolds { bool left, right, jump, restart, blow; } PadHolds;
static PadHolds padHolds = { 0 };

// Each pad's buttons as its events so far have left them: minigamepad reads all
// of a poll's events before any is taken, so its own state is already the last
static bool padButtons[PAD_SLOTS][GAMEPAD_BUTTON_RIGHT_THUMB + 1] = { 0 };

void PadConnectionChanged(int pad)
{
    memset(padButtons[pad], 0, sizeof(padButtons[0]));
}

void PadButtonChanged(int pad, int button, bool down)
{
    padButtons[pad][button] = down;
}

static PadHolds ReadPads(void)
{
    PadHolds holds = { 0 };
    for (int i = 0; i < PAD_SLOTS; i++)
    {
        const bool *buttons = padButtons[i];
        if (!IsPadConnected(i)) continue;

        // The stick walks while it leans within 60 degrees of level
        float x = GetPadAxisRaw(i, GAMEPAD_AXIS_LEFT_X);
        float y = GetPadAxisRaw(i, GAMEPAD_AXIS_LEFT_Y);
        float tilt = sqrtf(x*x + y*y);
        bool leans = (tilt > PAD_DEAD_ZONE) && (fabsf(x) > 0.5f*tilt);

        holds.left |= buttons[GAMEPAD_BUTTON_LEFT_FACE_LEFT] || (leans && (x < 0.0f));
        holds.right |= buttons[GAMEPAD_BUTTON_LEFT_FACE_RIGHT] || (leans && (x > 0.0f));
        holds.jump |= buttons[GAMEPAD_BUTTON_RIGHT_FACE_DOWN];
        holds.restart |= buttons[GAMEPAD_BUTTON_RIGHT_FACE_UP];
        // Past half the trigger's travel; all the way, for a pull between two frames
        holds.blow |= buttons[GAMEPAD_BUTTON_RIGHT_TRIGGER_1] || buttons[GAMEPAD_BUTTON_RIGHT_TRIGGER_2] || (GetPadAxisRaw(i, GAMEPAD_AXIS_RIGHT_TRIGGER) > 0.0f);
    }
    return holds;
}

static void HoldKeyForPads(KeyboardKey key, bool before, bool now)
{
    if (now != before) HoldKey(key, now);
}

// The aim is where the pointer reads for the frame of a pad's click
static void ReportAimAsPointer(void)
{
    SetPointerAtPixel((Vector2){ floorf(aim.at.x) + 0.5f, floorf(aim.at.y) + 0.5f });
}

// After every gamepad event, so that a press and release between two frames still count
static void UpdatePadHolds(void)
{
    PadHolds now = ReadPads();
    HoldKeyForPads(KEY_A, padHolds.left, now.left);
    HoldKeyForPads(KEY_D, padHolds.right, now.right);
    HoldKeyForPads(KEY_SPACE, padHolds.jump, now.jump);
    HoldKeyForPads(KEY_R, padHolds.restart, now.restart);
    if (now.blow && !padHolds.blow)
    {
        ReportAimAsPointer();
        aim.shown = true;
    }
    if (now.blow != padHolds.blow) HoldLeftButtonForPads(now.blow);
    padHolds = now;
}

void PadEventRead(void)
{
    UpdatePadHolds();
}

static void PlaceAim(Vector2 at)
{
    aim.at.x = fminf(fmaxf(at.x, 0.0f), (float)GetScreenWidth() - 1.0f);
    aim.at.y = fminf(fmaxf(at.y, 0.0f), (float)GetScreenHeight() - 1.0f);
    aim.placed = true;
}

static void MoveAim(void)
{
    if (!aim.placed) PlaceAim((Vector2){ GetScreenWidth()/2.0f, GetScreenHeight()/2.0f });

    Vector2 step = { 0 };
    for (int i = 0; i < PAD_SLOTS; i++)
    {
        float x = GetPadAxisRaw(i, GAMEPAD_AXIS_RIGHT_X);
        float y = GetPadAxisRaw(i, GAMEPAD_AXIS_RIGHT_Y);
        float tilt = sqrtf(x*x + y*y);
        if (!IsPadConnected(i) || (tilt <= PAD_DEAD_ZONE)) continue;

        float past = fminf((tilt - PAD_DEAD_ZONE)/(1.0f - PAD_DEAD_ZONE), 1.0f);
        float speed = AIM_TOP_SPEED*past*past/STEPS_A_SECOND;
        step.x += x/tilt*speed;
        step.y += y/tilt*speed;
    }
    if ((step.x == 0.0f) && (step.y == 0.0f)) return;

    PlaceAim((Vector2){ aim.at.x + step.x, aim.at.y + step.y });
    aim.shown = true;
}

void InputPolled(void)
{
    UpdatePadHolds();
    MoveAim();
}

void PointerMoved(void)
{
    PlaceAim(GetMousePosition());
    aim.shown = false;
}

// Four white arms edged in black, the aimed point itself left clear; drawn
// with rectangles, which the program draws already, to keep the page light
void DrawOverPicture(void)
{
    if (!aim.shown) return;

    const Rectangle arms[4] = {
        { 5.0f, -1.0f, 9.0f, 2.0f }, { -14.0f, -1.0f, 9.0f, 2.0f },
        { -1.0f, 5.0f, 2.0f, 9.0f }, { -1.0f, -14.0f, 2.0f, 9.0f },
    };
    for (int i = 0; i < 4; i++) DrawRectangleRec((Rectangle){ aim.at.x + arms[i].x - 1.0f, aim.at.y + arms[i].y - 1.0f, arms[i].width + 2.0f, arms[i].height + 2.0f }, (Color){ 0, 0, 0, 160 });
    for (int i = 0; i < 4; i++) DrawRectangleRec((Rectangle){ aim.at.x + arms[i].x, aim.at.y + arms[i].y, arms[i].width, arms[i].height }, WHITE);
    rlDrawRenderBatchActive();
}
