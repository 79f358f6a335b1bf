/*
 * Pumps the thread's messages, offering them to the dialog, if there is one, before ordinary
 * dispatch.
 */
#include "shell/win32/message_loop.h"

namespace seringue::shell::win32 {

void deliver(HWND dialog, MSG& message) {
  // IsDialogMessageW has already dispatched what it accepts; going on would handle the message
  // twice.
  if (dialog != nullptr && IsDialogMessageW(dialog, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int run_message_loop(HWND dialog) {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) deliver(dialog, message);
  return static_cast<int>(message.wParam);
}

}  // namespace seringue::shell::win32
