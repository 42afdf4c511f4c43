#pragma once

namespace TK::platform {
class SingleInstance;
}

namespace TK::shell {

// The profile's full-screen option, read on every loop pass (false while no profile exists).
using FullscreenOption = bool (*)();

// Runs the frame loop until the window's destroy message: one event per pass; on an idle pass the
// rest of a 16 ms frame is slept away, then Application::update and Application::render run.
// Raise requests of later starts and a close asked for by SIGINT, SIGTERM or SIGHUP (Termination.h) are looked
// at on every pass. Clears the application's running flag at the end and returns 0.
int runMainLoop(FullscreenOption fullscreenOption, platform::SingleInstance* instance);

}  // namespace TK::shell
