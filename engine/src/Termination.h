#pragma once
// How SIGINT, SIGTERM and SIGHUP end the program, and how every close ends.
//
// The three are taken alike (SIGHUP comes when the terminal that started the program is closed),
// but a program started with SIGHUP ignored (nohup) leaves it ignored, also while a box waits.
// Before the frame loop runs, a signal ends the program at once, killed by it. While the loop
// runs, the first signal asks for the close, as the window's close and the main menu's Exit do;
// from the moment the close is asked for, however it is, the program ends within
// kCloseBoundSeconds whatever hangs: the bound is armed then and never lifted, and when it runs
// out the program is ended by SIGTERM. Within it the close runs its course (the exit save is
// written whole on a slow disk), and further signals wait for the exit save's end
// (exitSaveEnded); after it, a signal ends the program at once.
//
// Signals may be taken on any thread; the calls below are made on the main thread. Without the
// handlers installed (a test of the frame loop alone) no bound is armed.

namespace TK::shell {

constexpr unsigned kCloseBoundSeconds = 25;

// Installs the SIGINT, SIGTERM and SIGHUP handlers (SIGHUP's unless it is ignored), and the
// bound's (the program starts before the loop).
void installTerminationHandlers();
// True once a signal asked for the close.
bool terminationRequested();

// The close is asked for (by a signal, the window's close or the main menu's Exit): arms the
// bound.
void closeAsked();

// The frame loop begins and ends: the phases above.
void frameLoopBegins();
void frameLoopEnds();
// The application's exit save has ended (or there is none): a signal that waited ends the program
// now, and later ones at once. Does nothing before the loop has ended.
void exitSaveEnded();

}  // namespace TK::shell
