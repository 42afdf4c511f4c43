#pragma once
// How a viewer's run is stopped before its end: by a signal, SIGINT (Ctrl-C), SIGTERM, or SIGHUP
// when its terminal goes, or by its window closed (its close button, the window system) while the
// run had more to do. The handler only notes the signal, the viewer's event pump the close
// (HeadlessEngine::pumpEvents); the viewer's frame loop looks at it before every frame and ends
// there. A stopped run did not reach its end: the viewer writes nothing more (what it was writing
// as the stop came is finished whole, at its name or not at all), prints no line of its work's
// success, and exits with stoppedExitCode(): 128 + the signal's number, as a shell shows a program
// that a signal ended, or kWindowClosedExitCode. A signal the process ignores (nohup) stays
// ignored.
namespace toolsupport {

// The exit code of a run whose window was closed before its end.
constexpr int kWindowClosedExitCode = 3;

// Puts the handlers in place; again, nothing more.
void catchStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();
// Notes that the window was closed before the run's end; true when this is what stops the run (no
// signal, nor an earlier close, did before).
bool noteWindowClosed();
// Whether a closed window stopped the run.
bool windowClosed();
inline bool stopAsked() { return stopSignal() != 0 || windowClosed(); }
// The exit code of a stopped run: 128 + the signal's number, or kWindowClosedExitCode.
int stoppedExitCode();
// The exit code of a run that would end with `status`: stoppedExitCode() when it was stopped.
inline int exitCodeOf(int status) { return stopAsked() ? stoppedExitCode() : status; }

}  // namespace toolsupport
