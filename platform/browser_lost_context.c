// A lost WebGL context takes raylib's GPU objects with it, and the restored one
// starts with WebGL's defaults (blending off) and no extensions. Everything
// InitWindow made on the GPU is made again, on a new handle, which enables the
// extensions afresh: on the old one vertex arrays silently fail.
#include "platform/browser_lost_context.h"

#include "platform/raylib_hooks.h"
#include "raylib.h"
#include "rlgl.h"

void RemakeLostPicture(void)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    emscripten_webgl_make_context_current(context);
    SetWindowWebGLContext(context);

    UnloadFontDefault();
    rlglClose();
    rlglInit(GetRenderWidth(), GetRenderHeight());
    ResetViewport();
    LoadFontDefault();
    Rectangle rec = GetFontDefault().recs[95];
    SetShapesTexture(GetFontDefault().texture, (Rectangle){ rec.x + 1, rec.y + 1, rec.width - 2, rec.height - 2 });
}
