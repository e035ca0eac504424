#pragma once
// The player's "stop now" from outside the game: SIGTERM and SIGINT (a session ending, Ctrl+C in a terminal),
// and a message box closed by the window manager (Alt+F4 on the box). Each only raises one flag; the frame
// loop ends at its next frame, and an open message box closes at once, so the game ends through its usual
// shutdown, with its files whole, also while a box is waiting for an answer.
//
// The signal handler only sets the flag and writes one byte to a pipe (both safe inside a handler); whoever
// waits (the message box) polls the pipe's read end to wake at once.

namespace KRO
{

// Installs the handlers for SIGTERM and SIGINT (once; later calls do nothing) and tells SDL to keep its own
// off, so a signal is never turned into a window event the message box would not see.
void InstallQuitSignalHandlers();

// True once a quit was asked for, until ClearQuitRequest.
bool QuitRequested();
// Asks for a quit from inside the program (a message box closed by the window manager).
void RequestQuit();
// For tests: forgets an earlier request and empties the pipe.
void ClearQuitRequest();

// The read end of the pipe the handler writes to, for poll(); -1 before InstallQuitSignalHandlers.
int QuitSignalFd();

} // namespace KRO
