#pragma once
// The end of the program when its connection to the X server breaks (the server ended, the
// remote session closed, the display server crashed), or the server refuses one of its requests.

namespace TK::platform {

// The exit code of a program whose display went away.
constexpr int kDisplayLostExitCode = 1;

// From now on a broken connection to the X server ends the program at once: one "ERROR:" line in
// the log names the display, and the process ends with kDisplayLostExitCode without running the
// exit handlers or touching the connection again. Every save is written when its change is made,
// so a game that ends this way keeps its last save, as one ended by SIGTERM does.
void endProgramOnDisplayLoss();

// From now on a request the X server refuses (an X protocol error that nothing expected: a window
// or an OpenGL context it cannot make, say) is handed to report with its text, "X Error of failed
// request: <error> (<request>)", instead of Xlib's own handler, which prints it and ends the
// program with exit code 1 and no word of the program's own. report ends the program (the fatal
// box with that text). Set before the windowing system starts: its own handler, which puts the
// display's modes back, then passes such errors on to this one.
void reportXErrorsThrough(void (*report)(const char* text));

// From now on such an error is not reported from inside Xlib's handler: the first one is kept,
// the handler returns into Xlib, and reportDeferredXError reports it. For the time the game's
// window stands and may hold the keyboard: once the box is answered, the window system hands the
// keyboard back to that window with a request whose reply it waits for, and from inside the
// handler that wait is for the very reply the handler interrupted, for ever.
void deferXErrorReports();
// Reports the kept error as reportXErrorsThrough does, and never returns then; does nothing when
// none was kept. Called where no Xlib call is under way (between two frames).
void reportDeferredXError();

}  // namespace TK::platform
