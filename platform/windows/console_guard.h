// What the console driver changes of the console, kept where every way out
// of the program can put it back: the input mode and which screen buffer
// is active. The program's own end, exit(), abort(), a crash, and the
// console's control handler all come here, and the first of them puts the
// console back.
//
// The control handler keeps Ctrl+C and Ctrl+Break from ending the program
// (Ctrl+C arrives as a key; Ctrl+Break's 0/0 the PC drops too). Closing the
// window, logging off and shutting down set the gone event, which ends the
// driver's waits; the handler gives the driver a few seconds to put the
// console back, puts it back itself if the driver has not, and the system
// then ends the process with a status of its own.
#pragma once

#include <windows.h>

namespace vantorel::console_guard {

// Remembers what to put back: input's mode before the program, and the
// user's screen buffer, active again afterwards. Installs the control
// handler, the crash filter and the abort handler, and clears the gone
// event.
void arm(HANDLE input, DWORD input_mode, HANDLE user_screen);

// Puts the console back, once for each arm; safe from any thread and from
// the handlers.
void restore_now();

// Removes the handlers again; a control handler waiting for the driver
// returns.
void disarm();

// Set when the window is being closed or the session ends.
HANDLE gone_event();

// Set when the console reports Ctrl+C or Ctrl+Break as a signal rather
// than as a key (wine's console in a terminal does): the driver takes it
// for the key, which under the too-small notice ends the program. The
// driver resets it.
HANDLE interrupt_event();

// The control handler's work for each control event, for the tests to
// call as the system does: TRUE when it handled the event.
BOOL WINAPI on_control(DWORD event);

} // namespace vantorel::console_guard
