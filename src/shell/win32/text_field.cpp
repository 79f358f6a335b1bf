#include "shell/win32/text_field.h"

#include <commctrl.h>

#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "shell/win32/wide_text.h"

namespace seringue::shell::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;

struct FieldState {
  calc::Field field;
  RefusedEditReports* reports;
  // The click that gave the field the focus is still held: until the button
  // is released the edit moves the caret with the mouse, away from the
  // selection.
  bool focused_by_click = false;
};

bool selects_whole(HWND edit) {
  return selects_whole_on_focus(to_utf8(edit_text(edit)));
}

void select_whole(HWND edit) { SendMessageW(edit, EM_SETSEL, 0, -1); }

std::size_t selected_length(HWND edit) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return end - start;
}

// A single-line edit pastes the clipboard's text up to its first line break.
std::wstring_view first_line(std::wstring_view text) {
  std::wstring_view line = text.substr(0, text.find(L'\n'));
  if (line.size() < text.size() && line.ends_with(L'\r')) line.remove_suffix(1);
  return line;
}

// Measured in place: a pasted page of megabytes is never copied.
std::size_t pasted_length(HWND edit) {
  if (!OpenClipboard(edit)) return 0;
  std::size_t length = 0;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      length =
          first_line({text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t))})
              .size();
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return length;
}

// What a WM_CHAR of a single-line edit inserts: a character, not a control
// code (Backspace, Ctrl+C, Ctrl+V's WM_PASTE) nor Ctrl+Backspace's DEL.
bool inserts(WPARAM character) {
  return character >= L' ' && character != 0x7F;
}

// Shift+Insert: some edit controls (Wine's) paste for it without sending
// themselves WM_PASTE.
bool is_paste_key(WPARAM key) {
  return key == VK_INSERT && GetKeyState(VK_SHIFT) < 0 &&
         GetKeyState(VK_MENU) >= 0;
}

// True if the edit inserting `inserted` UTF-16 units over the selection
// may go ahead; else the owner shows the report, the text untouched.
bool allows(HWND edit, const FieldState& state, std::size_t inserted) {
  const auto length = static_cast<std::size_t>(GetWindowTextLengthW(edit));
  const std::optional<Box> report =
      box_for_edit(state.field, length - selected_length(edit) + inserted);
  if (!report) return true;
  state.reports->show_refused_edit(*report);
  return false;
}

// A click places the caret where it lands, after WM_SETFOCUS selected the
// "0": the selection is made again once the edit has placed the caret, and
// again when the button is released.
LRESULT on_button_down(HWND edit, WPARAM wparam, LPARAM lparam,
                       FieldState& state) {
  state.focused_by_click = GetFocus() != edit;
  const LRESULT result = DefSubclassProc(edit, WM_LBUTTONDOWN, wparam, lparam);
  if (state.focused_by_click && selects_whole(edit)) select_whole(edit);
  return result;
}

LRESULT on_button_up(HWND edit, WPARAM wparam, LPARAM lparam,
                     FieldState& state) {
  const LRESULT result = DefSubclassProc(edit, WM_LBUTTONUP, wparam, lparam);
  if (std::exchange(state.focused_by_click, false) && selects_whole(edit)) {
    select_whole(edit);
  }
  return result;
}

// An exception cannot cross user32's frames: running out of memory here
// ends the program.
LRESULT CALLBACK field_procedure(HWND edit, UINT message, WPARAM wparam,
                                 LPARAM lparam, UINT_PTR,
                                 DWORD_PTR data) noexcept {
  auto& state = *reinterpret_cast<FieldState*>(data);
  switch (message) {
    case WM_SETFOCUS: {
      const LRESULT result = DefSubclassProc(edit, message, wparam, lparam);
      if (selects_whole(edit)) select_whole(edit);
      return result;
    }
    case WM_LBUTTONDOWN:
      return on_button_down(edit, wparam, lparam, state);
    case WM_LBUTTONUP:
      return on_button_up(edit, wparam, lparam, state);
    case WM_CHAR:
      if (inserts(wparam) && !allows(edit, state, 1)) return 0;
      break;
    case WM_KEYDOWN:
      if (is_paste_key(wparam) && !allows(edit, state, pasted_length(edit))) {
        return 0;
      }
      break;
    case WM_PASTE:
      if (!allows(edit, state, pasted_length(edit))) return 0;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, field_procedure, kSubclassId);
      delete &state;
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, wparam, lparam);
}

}  // namespace

std::wstring edit_text(HWND edit) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1,
                    L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool make_text_field(HWND edit, calc::Field field,
                     RefusedEditReports& reports) {
  auto state = std::make_unique<FieldState>(FieldState{field, &reports});
  if (!SetWindowSubclass(edit, field_procedure, kSubclassId,
                         reinterpret_cast<DWORD_PTR>(state.get()))) {
    return false;
  }
  state.release();
  return true;
}

}  // namespace seringue::shell::win32
