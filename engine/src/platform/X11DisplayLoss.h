#pragma once
// The end of the program when its connection to the X server breaks (the server ended, the
// remote session closed, the display server crashed).

namespace TK::platform {

// The exit code of a program whose display went away.
constexpr int kDisplayLostExitCode = 1;

// From now on a broken connection to the X server ends the program at once: one "ERROR:" line in
// the log names the display, and the process ends with kDisplayLostExitCode without running the
// exit handlers or touching the connection again. Every save is written when its change is made,
// so a game that ends this way keeps its last save, as one ended by SIGTERM does.
void endProgramOnDisplayLoss();

}  // namespace TK::platform
