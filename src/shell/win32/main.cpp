// seringue.exe: Form1 and its message loop until "Arrêt" or the window is
// closed.
#include <windows.h>

#include "shell/win32/form1.h"
#include "shell/win32/message_loop.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  seringue::shell::win32::Form1 form;
  if (!form.create(instance, show_command)) return 1;
  return seringue::shell::win32::run_message_loop(form.hwnd());
}
