#pragma once
// How SIGINT and SIGTERM end the program, and how the player's saves are kept whole through them.
//
// - Before the frame loop runs (starting), a signal ends the program at once, killed by it.
// - While the loop runs, the first signal asks for the close, as closing the window does, and arms
//   the close's limit: when the loop has not ended kCloseSeconds later, the program is ended by
//   SIGTERM (the close waits on something that does not answer: a file, a device, a thread).
// - Once the close has been asked for, further signals wait for the exit save: they end the program
//   as soon as the application says its exit save has ended (exitSaveEnded). The loop's limit is
//   lifted at the loop's end, so that the exit save is not measured by it; a signal after the loop
//   arms it anew for the rest of the close.
// - After the exit save, a signal ends the program at once again.
//
// A save being written (while a SaveInProgress lives) is never cut by a signal: in every phase, a
// signal that would end the program waits for the save's end. When the limit runs out while a save
// has not yet put its first file in place, the save is given kSaveGraceSeconds more (a slow disk),
// after which the program ends (nothing of that save has replaced anything); once a file of the
// save is in place, the program ends at the save's end, so that a save of several files never ends
// between them.
//
// Signals may be taken on any thread; the calls below are made on the main thread.

namespace TK::shell {

constexpr unsigned kCloseSeconds = 5;
constexpr unsigned kSaveGraceSeconds = 10;

// Installs the SIGINT and SIGTERM handlers (the program starts in the starting phase).
void installTerminationHandlers();
// True once a signal asked for the close.
bool terminationRequested();

// The frame loop begins and ends: the phases above.
void frameLoopBegins();
void frameLoopEnds();
// The application's exit save has ended (or there is none): a signal that waited ends the program
// now, and later ones at once. Does nothing before the loop has ended.
void exitSaveEnded();

// A save of one or more files that must reach the disk together. Nests: the outermost one counts.
class SaveInProgress {
public:
    SaveInProgress();
    ~SaveInProgress();
    SaveInProgress(const SaveInProgress&) = delete;
    SaveInProgress& operator=(const SaveInProgress&) = delete;

    // A file of the save now stands in place of the old one.
    static void filePlaced();
};

}  // namespace TK::shell
