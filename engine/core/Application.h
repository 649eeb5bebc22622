// The application as a whole: quitting, its notifications, and the development-build flag
// that stands in for "running inside the editor" (debug keys, developer overrides).
#pragma once
#include "engine/core/Event.h"

namespace engine::Application {

// Raised once when the application is about to quit, before anything is torn down.
Event<>& OnQuitting();
bool isQuitting();
// Asks the main loop to end after the current frame.
void Quit();
bool quitRequested();
// Takes back a request to quit (tests that quit and go on in the same process).
void ClearQuitRequest();
bool isDevelopmentBuild();
void SetDevelopmentBuild(bool development);  // tests and the runner choose
// Set by the runtime around its shutdown.
void SetQuitting(bool quitting);

}  // namespace engine::Application
