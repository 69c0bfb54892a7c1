#ifndef DRIFTMOOR_PLATFORM_BROWSER_LOST_CONTEXT_H
#define DRIFTMOOR_PLATFORM_BROWSER_LOST_CONTEXT_H

// Makes raylib's GPU objects again on a new WebGL context.
void RemakeLostPicture(void);

#endif
