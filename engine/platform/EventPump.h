// Hands the platform's pending events to the engine once per frame: input events to the
// input system, a close request to Application::Quit. The main loop calls it before
// Window::DispatchNotifications and Runtime::RunFrame.
#pragma once

namespace engine::EventPump {

// Takes every pending platform event; false once the user asked to close the app.
bool Pump();

}  // namespace engine::EventPump
