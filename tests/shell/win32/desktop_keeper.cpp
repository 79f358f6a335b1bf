// Keeps Wine's desktop open while the tests run. Wine closes a desktop a
// second after the last program on it ends, and the next program to draw
// starts a new one: its desktop process inherits that program's output and
// outlives it by that second, which ctest waits out before the next test.
// A message-only window takes no focus and shows nothing, yet holds the
// desktop for as long as this program runs (scripts/test-windows.sh ends
// it with Wine's other processes).
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const HWND holder = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0,
                                      HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (holder == nullptr) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
