/* Preloaded into a program by bench/game.cpp: the program ends (exit code 0) right after its
 * first frame is presented, so that the time from its start to its first frame is the time the
 * process lives. The same probe serves our program and the LÖVE peer: both present through SDL. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*);
    if (!real)
        real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    _exit(0);
}
