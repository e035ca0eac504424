// Preloaded into the game by the end-to-end script to count the frames it shows without the game knowing:
// every buffer swap (SDL_GL_SwapWindow) is counted, and the count with the time of that swap (seconds of
// CLOCK_MONOTONIC) is rewritten at the start of the file named by FRAYGROVE_FRAME_COUNT, as one line
// "<frames> <seconds>". The script reads it twice and divides.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef void (*SwapFn)(void*);

void SDL_GL_SwapWindow(void* window)
{
    static SwapFn real = NULL;
    static int fd = -2;
    static unsigned long frames = 0;
    if (!real)
        real = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (fd == -2)
    {
        const char* path = getenv("FRAYGROVE_FRAME_COUNT");
        fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    }
    if (real)
        real(window);
    ++frames;
    if (fd >= 0)
    {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[64];
        // Fixed width, so a shorter line never leaves the tail of a longer one behind.
        const int n = snprintf(line, sizeof line, "%20lu %20.6f\n", frames, now.tv_sec + now.tv_nsec / 1e9);
        if (n > 0)
            if (pwrite(fd, line, (size_t)n, 0) < 0)
                fd = -1;
    }
}
