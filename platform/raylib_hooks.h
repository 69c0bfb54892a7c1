// The hooks our raylib patches add (scripts/raylib-patches/): the ones raylib
// calls, which this layer defines, and the ones raylib defines for this layer.
#ifndef DRIFTMOOR_PLATFORM_RAYLIB_HOOKS_H
#define DRIFTMOOR_PLATFORM_RAYLIB_HOOKS_H

#include <stdbool.h>

#include "raylib.h"

// Called by the backend's event poll, and before the buffer swap.
void PadButtonChanged(int pad, int button, bool down);
void PadConnectionChanged(int pad);
void PadEventRead(void);
void InputPolled(void);
void PointerMoved(void);
void DrawOverPicture(void);

// Defined by the backend.
float GetPadAxisRaw(int pad, GamepadAxis axis);
bool IsPadConnected(int pad);
void HoldKey(KeyboardKey key, bool down);
void HoldLeftButtonForPads(bool down);
void SetPointerAtPixel(Vector2 pixel);

#if !defined(__EMSCRIPTEN__)
// The desktop window's fit, called by the backend as the window opens, when
// it is resized, at a press, at a key press, after the window's events and
// before the buffer swap.
void WindowOpening(int screenWidth, int screenHeight);
void WindowResized(int width, int height);
bool PressLandsOnPicture(void);
void KeyWentDown(KeyboardKey key, bool alt);
void WindowEventsPolled(void);
void ClearWindowBars(void);

// Defined by the backend; the window's own are in native_window.h.
void SetPictureViewport(int screenWidth, int screenHeight, int x, int yFromBottom, int drawnWidth, int drawnHeight);
void SetPointerMapping(Vector2 offset, Vector2 scale);
Vector2 GetPointerRaw(void);
void SetPointerRaw(Vector2 at);
#endif

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>

// Called by EndDrawing in the browser, in place of raylib's wait.
void PaceBrowserFrame(double targetSeconds);

// Defined by raylib's browser backend.
void SetWindowWebGLContext(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context);
void ResetViewport(void);
void ReleaseHeldInput(void);
#endif

// raylib's own, not in raylib.h.
void LoadFontDefault(void);
void UnloadFontDefault(void);

#endif
