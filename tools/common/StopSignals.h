#pragma once
// How a viewer's run is stopped by a signal: SIGINT (Ctrl-C), SIGTERM, or SIGHUP when its terminal
// goes. The handler only notes the signal; the viewer's frame loop looks at it before every frame
// and ends there. A stopped run did not reach its end: the viewer writes nothing more (what it was
// writing as the signal came is finished whole, at its name or not at all), prints no line of its
// work's success, and exits with 128 + the signal's number (stoppedExitCode), as a shell shows a
// program that a signal ended. A signal the process ignores (nohup) stays ignored.
namespace toolsupport {

// Puts the handlers in place; again, nothing more.
void catchStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();
inline bool stopAsked() { return stopSignal() != 0; }
// The exit code of a run the signal stopped: 128 + its number.
int stoppedExitCode();
// The exit code of a run that would end with `status`: stoppedExitCode() when a signal stopped it.
inline int exitCodeOf(int status) { return stopAsked() ? stoppedExitCode() : status; }

}  // namespace toolsupport
