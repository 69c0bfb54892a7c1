// The desktop window's native side, in plain C types: the X11 and Windows
// files include their system's headers, which clash with raylib.h.
#ifndef DRIFTMOOR_PLATFORM_NATIVE_WINDOW_H
#define DRIFTMOOR_PLATFORM_NATIVE_WINDOW_H

#include <stdbool.h>

// Ours, per system.
bool ReadNativePointer(int *x, int *y);
void SwitchFullScreen(void);
// window_fit.c
void FitPictureToWindow(int width, int height);

// raylib's, and hooks of its backend.
void *GetWindowHandle(void);
void GetWindowSizeRaw(int *width, int *height);
bool GetWindowMonitorArea(int *x, int *y, int *width, int *height);
void *GetX11Display(void);

#endif
