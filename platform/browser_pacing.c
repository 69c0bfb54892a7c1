// The page's frames, paced by browser_pacing.js at raylib's frame wait.
#include "platform/browser_lost_context.h"
#include "platform/raylib_hooks.h"

// browser_pacing.js: waits for the display refresh the frame is due at, and
// returns 1 once a lost WebGL context is back.
int WaitForDisplayRefresh(double period);

void PaceBrowserFrame(double targetSeconds)
{
    if (WaitForDisplayRefresh(targetSeconds*1000.0))
    {
        ReleaseHeldInput();
        RemakeLostPicture();
    }
}
