/*
 * Puts SDL's OpenGL calls behind opaque window and context types, so callers need no SDL header. A
 * context comes from createGLContext(), and the swap interval applies to whichever context is
 * current, so one must be current before that call.
 */
#include "platform/GLContext.h"

#include <SDL.h>

#include "platform/WindowSystem.h"

namespace TK::platform {

namespace {
NativeContext* toNative(SDL_GLContext context) { return reinterpret_cast<NativeContext*>(context); }
SDL_GLContext toSdl(NativeContext* context) { return reinterpret_cast<SDL_GLContext>(context); }
}  // namespace

bool loadGLLibrary(NativeWindow* window) { return window && SDL_GL_LoadLibrary(nullptr) == 0; }

bool hasDesktopMode(NativeWindow* window, std::string* error) {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(toSdlWindow(window));
    // A negative index means SDL could not tell the display, and display 0 is asked instead.
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0)
        return true;
    if (error)
        *error = SDL_GetError();
    return false;
}

NativeContext* createGLContext(NativeWindow* window, int attempt) {
    struct Attempt {
        int major, minor, accelerated;
    } static const attempts[kContextAttempts] = {{3, 3, 1}, {3, 3, -1}, {3, 2, -1}};
    if (attempt < 0 || attempt >= kContextAttempts)
        return nullptr;
    const Attempt& a = attempts[attempt];
    // Attributes persist between attempts: without the reset, attempt 1 would still carry the
    // accelerated requirement of attempt 0. They must all be set before SDL_GL_CreateContext reads
    // them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    // -1 leaves the attribute at SDL's default, so attempts 1 and 2 also accept a software
    // renderer.
    if (a.accelerated >= 0)
        SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, a.accelerated);
    return toNative(SDL_GL_CreateContext(toSdlWindow(window)));
}

void makeCurrent(NativeWindow* window, NativeContext* context) { SDL_GL_MakeCurrent(toSdlWindow(window), toSdl(context)); }

void setSwapIntervalImmediate() { SDL_GL_SetSwapInterval(0); }

void deleteGLContext(NativeContext* context) { SDL_GL_DeleteContext(toSdl(context)); }

void swapWindow(NativeWindow* window) { SDL_GL_SwapWindow(toSdlWindow(window)); }

// Read this right after a failure, as a later SDL call may replace the text.
std::string lastError() { return SDL_GetError(); }

}  // namespace TK::platform
