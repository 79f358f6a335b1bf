/*
 * Drives a dialog and its message boxes for tests, by two routes. The post_ functions queue
 * messages to a window, and pump() then drains the calling thread's queue, so nothing takes effect
 * until it or another loop runs. The send_ functions put events into the system's input stream
 * through SendInput and leave delivery to the system. MessageBoxWatcher covers modal boxes: its
 * own thread polls for one, reads it and closes it, and publishes the result through seen_, which
 * stop() and wait() read after joining.
 */
#include "window_driver.h"

#include <array>
#include <thread>

#include "shell/win32/message_loop.h"
#include "shell/win32/wide_text.h"

namespace seringue::shell::win32::testing {
namespace {

constexpr std::chrono::milliseconds kPollInterval{10};

// Changes the calling thread's key table, not the physical keyboard. The table is read first so
// that the other 255 keys keep their state; 0x80 is the bit that marks a key as down.
void set_shift(bool down) {
  std::array<BYTE, 256> keys{};
  GetKeyboardState(keys.data());
  keys[VK_SHIFT] = down ? 0x80 : 0;
  SetKeyboardState(keys.data());
}

// The repeat count of 1 and the transition bits of a real key stroke.
constexpr LPARAM kKeyDown = 1;
constexpr LPARAM kKeyUp = static_cast<LPARAM>(0xC0000001U);

BOOL CALLBACK take_message_box(HWND window, LPARAM found) {
  // TRUE continues the enumeration and FALSE ends it, so the first visible match is the one kept.
  if (!is_class(window, L"#32770") || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND find_message_box(DWORD thread_id) {
  HWND found = nullptr;
  EnumThreadWindows(thread_id, take_message_box,
                    reinterpret_cast<LPARAM>(&found));
  return found;
}

MessageBoxSeen read_message_box(HWND box) {
  MessageBoxSeen seen;
  seen.title = text_of(box);
  seen.text = text_of(message_text_control(box));
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    if (is_class(child, L"Button")) ++seen.buttons;
    // The static type is a number in the low style bits, not a flag, so it is masked out and
    // compared whole.
    if (is_class(child, L"Static") && (style & SS_TYPEMASK) == SS_ICON &&
        IsWindowVisible(child) && SendMessageW(child, STM_GETICON, 0, 0)) {
      seen.has_icon = true;
    }
  }
  seen.ok_button = GetDlgItem(box, IDOK) != nullptr;
  return seen;
}

}  // namespace

std::optional<int> pump(HWND dialog) {
  std::optional<int> quit;
  MSG message{};
  // PeekMessageW returns nonzero for WM_QUIT too, unlike GetMessageW, so the quit message is
  // picked out by hand and draining goes on until the queue is empty.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = static_cast<int>(message.wParam);
    } else {
      deliver(dialog, message);
    }
  }
  return quit;
}

void post_key_stroke(HWND target, WPARAM key) {
  PostMessageW(target, WM_KEYDOWN, key, kKeyDown);
  PostMessageW(target, WM_KEYUP, key, kKeyUp);
}

void post_chars(HWND target, std::wstring_view text) {
  for (const wchar_t unit : text) {
    PostMessageW(target, WM_CHAR, static_cast<WPARAM>(unit), kKeyDown);
  }
}

void post_click(HWND target) {
  RECT rect{};
  GetClientRect(target, &rect);
  const LPARAM centre = MAKELPARAM(rect.right / 2, rect.bottom / 2);
  PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, centre);
  PostMessageW(target, WM_LBUTTONUP, 0, centre);
}

std::optional<int> press_key(HWND dialog, WPARAM key, bool shift) {
  // Posted keys carry no modifier state, so Shift must stay set in the thread's table until pump()
  // has delivered them, and is released afterwards for later keys.
  set_shift(shift);
  post_key_stroke(GetFocus(), key);
  const std::optional<int> quit = pump(dialog);
  set_shift(false);
  return quit;
}

void type_text(HWND dialog, HWND field, std::wstring_view text) {
  SetFocus(field);
  // The first character posted replaces the selection; an empty text posts nothing and leaves the
  // old text selected.
  SendMessageW(field, EM_SETSEL, 0, -1);
  post_chars(field, text);
  pump(dialog);
}

void press_with_space(HWND dialog, HWND button) {
  SetFocus(button);
  press_key(dialog, VK_SPACE);
}

void send_key_stroke(WORD key, WORD modifier) {
  std::array<INPUT, 4> inputs{};
  std::size_t count = 0;
  const auto add = [&](WORD virtual_key, DWORD flags) {
    inputs[count].type = INPUT_KEYBOARD;
    inputs[count].ki.wVk = virtual_key;
    inputs[count].ki.dwFlags = flags;
    ++count;
  };
  if (modifier != 0) add(modifier, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  if (modifier != 0) add(modifier, KEYEVENTF_KEYUP);
  SendInput(static_cast<UINT>(count), inputs.data(), sizeof(INPUT));
}

namespace {

// Absolute coordinates run from 0 to 65535 across the primary screen. Each
// event carries its point: the pointer is where it happens, whenever the
// system moves it.
INPUT mouse_input(POINT screen_point, DWORD button) {
  const auto normalised = [](LONG pixel, int metric) {
    // Dividing by the size less one maps the last pixel to 65535: on a 1920-pixel width, 1919
    // gives 65535 and 960 gives 32785, rounded by MulDiv.
    return static_cast<LONG>(
        MulDiv(pixel, 65535, GetSystemMetrics(metric) - 1));
  };
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = normalised(screen_point.x, SM_CXSCREEN);
  input.mi.dy = normalised(screen_point.y, SM_CYSCREEN);
  input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | button;
  return input;
}

bool pointer_is_at(POINT screen_point) {
  POINT now{};
  return GetCursorPos(&now) && now.x == screen_point.x &&
         now.y == screen_point.y;
}

}  // namespace

void send_drag(POINT press, POINT release) {
  INPUT move = mouse_input(press, 0);
  SendInput(1, &move, sizeof(INPUT));
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // Waits for the pointer to arrive before pressing; after kPatience the button events are sent
  // regardless, each with its own point.
  while (!pointer_is_at(press) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollInterval);
  }
  std::array<INPUT, 2> inputs{mouse_input(press, MOUSEEVENTF_LEFTDOWN),
                              mouse_input(release, MOUSEEVENTF_LEFTUP)};
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void send_click(POINT screen_point) { send_drag(screen_point, screen_point); }

// WM_GETTEXT, not GetWindowTextW: that one reads no control's text in
// another process, and the program's result box holds its text in an edit.
std::wstring text_of(HWND window) {
  // One extra unit makes room for the terminating null, which WM_GETTEXT counts in the buffer size
  // but not in its result: "abc" takes a buffer of 4 and is resized to 3.
  std::wstring text(
      static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) +
          1,
      L'\0');
  text.resize(static_cast<std::size_t>(SendMessageW(
      window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// A message box's text is its static control 0xFFFF; the result box's, its
// edit control.
HWND message_text_control(HWND box) {
  if (const HWND text = GetDlgItem(box, 0xFFFF)) return text;
  return FindWindowExW(box, nullptr, L"Edit", nullptr);
}

bool is_class(HWND window, std::wstring_view name) {
  std::array<wchar_t, 64> actual{};
  const int length =
      GetClassNameW(window, actual.data(), static_cast<int>(actual.size()));
  return CompareStringOrdinal(actual.data(), length, name.data(),
                              static_cast<int>(name.size()),
                              TRUE) == CSTR_EQUAL;
}

void PrintTo(const MessageBoxSeen& seen, std::ostream* out) {
  *out << "message box \"" << to_utf8(seen.title) << "\": \""
       << to_utf8(seen.text) << "\"";
}

// The thread starts in the last initialiser; watcher_ must stay declared after the members watch()
// uses, so that they are ready first.
MessageBoxWatcher::MessageBoxWatcher(DWORD thread_id, WhileOpen while_open)
    : thread_id_(thread_id),
      while_open_(std::move(while_open)),
      watcher_([this] { watch(); }) {}

MessageBoxWatcher::~MessageBoxWatcher() { stop(); }

std::optional<MessageBoxSeen> MessageBoxWatcher::stop() {
  // The flag ends the search at its next check, but a box already found is still read and closed
  // before join() returns.
  stopping_ = true;
  watcher_.join();
  return seen_;
}

std::optional<MessageBoxSeen> MessageBoxWatcher::wait() {
  watcher_.join();
  return seen_;
}

void MessageBoxWatcher::watch() {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!stopping_ && std::chrono::steady_clock::now() < deadline) {
    if (const HWND box = find_message_box(thread_id_)) {
      // Read before the callback runs, since that may close the box; IsWindow then guards the
      // click. The callback runs on this thread, not the one that owns the box.
      seen_ = read_message_box(box);
      if (while_open_) while_open_(box);
      if (IsWindow(box)) SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
      return;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace seringue::shell::win32::testing
