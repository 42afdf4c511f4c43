#pragma once
// OK/Cancel message box. Where there is no display (the offscreen and dummy video drivers, or no
// X11/Wayland display at all) no box can be shown: the text goes to standard error and the answer is
// Cancel, unless the environment variable TK_MESSAGEBOX_ANSWER is "ok" (lets tests drive that path).
// The text is always copied to standard error. A box that cannot be shown where there is a display
// (the display refuses it, no file is left to reach it) is answered Cancel, and standard error
// says why it was not shown.

namespace TK {

enum class MessageBoxAnswer { Ok, Cancel };

// True when a box can be shown to a person.
bool hasDisplay();

// Boxes are shown where there is a display, unless a program turns them off: a program that must
// never wait on a box (a tool run from a shell or a script) then has every box go as where there is
// no display.
void setMessageBoxesShown(bool shown);
// True when a box would be shown now: boxes are on and there is a display.
bool messageBoxesShown();

MessageBoxAnswer showMessageBox(const char* caption, const char* text);

// Holds a few open files from now on for the box's own use: where every file the process may
// open is taken (a low limit on open files), the box would otherwise fail to reach the display.
// They are given back as a box is shown. Call once, early.
void reserveFilesForBoxes();

// The same box, for a caller that ends the process on Cancel with exitCode: while the box waits,
// SIGINT, SIGTERM and SIGHUP end the process at once with that code, the box's window with it (standard
// output is flushed before the box shows); one of them that the process ignores (SIGHUP under nohup)
// stays ignored. The box's process never outlives the program, whatever ends it. Once the box is
// answered, the signals are handled as they were before it.
MessageBoxAnswer showMessageBox(const char* caption, const char* text, int exitCode);

// The same again, for a caller that ends the process with the signal endSignal whatever the answer
// (the crash report): while the box waits, SIGINT, SIGTERM and SIGHUP (unless ignored) end the process
// at once with that signal, the box's window with it.
MessageBoxAnswer showMessageBoxEndingWithSignal(const char* caption, const char* text, int endSignal);

}  // namespace TK
