// The start-up peer of tools/measure_startup.py: the least an SDL program
// does to show one picture. It starts SDL's video, opens a 640 x 480 window
// with a renderer (accelerated with vsync, else software, as the game asks),
// clears it to a colour that is not black and presents it once. With
// QUILLO_FIRST_FRAME_STAMP set it then prints "first-frame-ns N" on stdout,
// N the monotonic clock in nanoseconds, the same line and clock the game
// prints at its first frame that is not black. It stays open until closed.

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "startup_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          640, 480, SDL_WINDOW_SHOWN);
    if (!window) {
        fprintf(stderr, "startup_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        fprintf(stderr, "startup_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0x30, 0x90, 0xC0, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const char* stamp = getenv("QUILLO_FIRST_FRAME_STAMP");
    if (stamp && *stamp) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        printf("first-frame-ns %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        fflush(stdout);
    }
    SDL_Event ev;
    while (SDL_WaitEvent(&ev) && ev.type != SDL_QUIT) {
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
