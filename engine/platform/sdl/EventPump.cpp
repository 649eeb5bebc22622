/*
 * Drains SDL's event queue once per call, input system first, and returns false once quitting was
 * requested, here or elsewhere.
 */
#include "engine/platform/EventPump.h"

#include <SDL.h>
#include "engine/core/Application.h"
#include "engine/input/InputSystem.h"

namespace engine::EventPump {

bool Pump() {
    InputSystem& input = InputSystem::current();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        input.HandleSdlEvent(&e);
        if (e.type == SDL_QUIT) Application::Quit();
    }
    return !Application::quitRequested();
}

}  // namespace engine::EventPump
