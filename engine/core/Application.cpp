/*
 * Keeps the quit flags, the quitting event and the development flag in one shared state. Asking to
 * quit only records the request; the quitting flag is set separately.
 */
#include "engine/core/Application.h"

namespace engine::Application {
namespace {
struct State {
    Event<> onQuitting;
    bool quitRequested = false;
    bool quitting = false;
#ifdef LE_DEVELOPMENT
    bool development = true;
#else
    bool development = false;
#endif
};
// Built on the first call, so static initializers elsewhere can already use it.
State& S() {
    static State s;
    return s;
}
}  // namespace

Event<>& OnQuitting() { return S().onQuitting; }
bool isQuitting() { return S().quitting; }
void SetQuitting(bool quitting) { S().quitting = quitting; }
void Quit() { S().quitRequested = true; }
bool quitRequested() { return S().quitRequested; }
void ClearQuitRequest() { S().quitRequested = false; }
bool isDevelopmentBuild() { return S().development; }
void SetDevelopmentBuild(bool development) { S().development = development; }

}  // namespace engine::Application
