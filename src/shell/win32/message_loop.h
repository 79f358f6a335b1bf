// The thread's message loop, with the keyboard interface of a dialog for
// Form1: IsDialogMessageW takes Tab, Shift+Tab, Enter and Esc before the
// controls see them.
#pragma once

#include <windows.h>

namespace seringue::shell::win32 {

// Hands one message to the dialog's keyboard interface, or else translates
// and dispatches it.
void deliver(HWND dialog, MSG& message);

// Runs until WM_QUIT; returns its exit code.
int run_message_loop(HWND dialog);

}  // namespace seringue::shell::win32
