// Drives windows as the nurse's keyboard and mouse would: keys posted to the
// focused control and handed through the thread's message loop, message
// boxes found, read and closed with OK from a second thread while their modal
// loop holds the first. Every wait is a bounded poll.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "joined_thread.h"

namespace seringue::shell::win32::testing {

inline constexpr std::chrono::milliseconds kPatience{10'000};

// Delivers every message queued for this thread through the dialog's
// keyboard interface. Returns WM_QUIT's exit code if it took one.
std::optional<int> pump(HWND dialog);

// Input posted to a window, as the system posts the keyboard's and the
// mouse's to the window under them; pump() or a message loop delivers it.
void post_key_stroke(HWND target, WPARAM key);
void post_chars(HWND target, std::wstring_view text);  // one per UTF-16 unit
void post_click(HWND target);                          // at its centre

// A key pressed and released on the focused control (Shift held for
// Shift+Tab), then the queue pumped; WM_QUIT's exit code if it took one.
std::optional<int> press_key(HWND dialog, WPARAM key, bool shift = false);

// Focuses a text field, selects its text and types over it, then pumps.
void type_text(HWND dialog, HWND field, std::wstring_view text);

// Focuses a button and presses the space bar on it.
void press_with_space(HWND dialog, HWND button);

// A key stroke on the keyboard itself, with `modifier` (VK_CONTROL,
// VK_SHIFT) held if given: the system delivers it to the focused window of
// the foreground one, whichever thread runs it, with the key state a real
// stroke has.
void send_key_stroke(WORD key, WORD modifier = 0);

// A click of the mouse's left button at a point of the screen, as the
// mouse itself makes it: the system moves the pointer there and delivers
// the click to the window under it. A drag presses the button at one point
// and releases it at another, as a hand that slips does.
void send_click(POINT screen_point);
void send_drag(POINT press, POINT release);

std::wstring text_of(HWND window);
// The control that shows a message box's text, or the result box's.
HWND message_text_control(HWND box);
// Window class names compare without regard to case.
bool is_class(HWND window, std::wstring_view name);

// What a message box showed.
struct MessageBoxSeen {
  std::wstring title;
  std::wstring text;
  bool has_icon = false;
  int buttons = 0;
  bool ok_button = false;
};

void PrintTo(const MessageBoxSeen& seen, std::ostream* out);

// Watches, on a thread of its own, for the next message box of a thread (or
// the result box); reads it, hands it to `while_open` if given, then presses
// its OK button unless it is closed already. Stop it once the action that
// might show a box has returned: a modal box does not let it return before
// it is closed.
class MessageBoxWatcher {
 public:
  using WhileOpen = std::function<void(HWND box)>;

  explicit MessageBoxWatcher(DWORD thread_id = GetCurrentThreadId(),
                             WhileOpen while_open = {});
  explicit MessageBoxWatcher(WhileOpen while_open)
      : MessageBoxWatcher(GetCurrentThreadId(), std::move(while_open)) {}
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;
  ~MessageBoxWatcher();

  // The box seen and closed, if any.
  std::optional<MessageBoxSeen> stop();

  // Waits, at most kPatience, for the box to be seen and closed.
  std::optional<MessageBoxSeen> wait();

 private:
  void watch();

  DWORD thread_id_;
  WhileOpen while_open_;
  std::atomic<bool> stopping_{false};
  std::optional<MessageBoxSeen> seen_;
  JoinedThread watcher_;
};

}  // namespace seringue::shell::win32::testing
