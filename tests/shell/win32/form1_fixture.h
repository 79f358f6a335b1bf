// The window's tests' fixtures: a Form1 opened for each test on the test's
// thread, driven through window_driver.h, and what they read back of it
// (the focus, the fields, the clipboard).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "calc/fields.h"
#include "runtime/separators.h"
#include "shell/form_layout.h"
#include "shell/form_model.h"
#include "shell/win32/form1.h"
#include "shell/win32/wide_text.h"
#include "window_driver.h"

namespace seringue::shell::win32::testing {

// The name of the control, in the layout table, that holds the field.
inline std::string_view field_name(calc::Field field) {
  for (const Control& entry : kForm1Controls) {
    if (entry.field == field) return entry.name;
  }
  ADD_FAILURE() << "no control holds the field";
  return {};
}

inline std::wstring locale_setting(LCTYPE setting) {
  wchar_t text[8] = {};
  GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, setting, text, 8);
  return text;
}

inline runtime::Separators settings_separators() {
  return separators_of(to_utf8(locale_setting(LOCALE_SDECIMAL)),
                       to_utf8(locale_setting(LOCALE_STHOUSAND)));
}

// Sets the user's separators in the regional settings for one test, and
// puts the nurse's own back afterwards.
class UserSeparatorsSetting {
 public:
  UserSeparatorsSetting(const wchar_t* decimal, const wchar_t* grouping)
      : decimal_(locale_setting(LOCALE_SDECIMAL)),
        grouping_(locale_setting(LOCALE_STHOUSAND)) {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal);
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, grouping);
  }
  UserSeparatorsSetting(const UserSeparatorsSetting&) = delete;
  UserSeparatorsSetting& operator=(const UserSeparatorsSetting&) = delete;
  ~UserSeparatorsSetting() {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal_.c_str());
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, grouping_.c_str());
  }

 private:
  std::wstring decimal_;
  std::wstring grouping_;
};

// The whole text of the field selected, as typing over it replaces it.
inline bool selects_whole_text(HWND field) {
  DWORD start = 1;
  DWORD end = 0;
  SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return start == 0 && end == static_cast<DWORD>(GetWindowTextLengthW(field));
}

class Form1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form_->create(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
    pump(hwnd());
  }

  // Destroying the window posts WM_QUIT, which must not end the next
  // test's message loop.
  void TearDown() override {
    form_.reset();
    MSG quit{};
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  HWND hwnd() const { return form_->hwnd(); }

  HWND control(std::string_view name) const {
    const HWND found = form_->control(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  std::wstring focused_name() const {
    const HWND focus = GetFocus();
    for (const Control& entry : kForm1Controls) {
      if (form_->control(entry.name) == focus) return to_utf16(entry.name);
    }
    return focus == nullptr ? L"(nothing)" : L"(another window)";
  }

  int px(int twips) const { return twips_to_pixels(twips, form_->dpi()); }

  HWND field_control(calc::Field field) const {
    return control(field_name(field));
  }

  // The box the model gives for what the fields hold now, under the
  // separators the regional settings give.
  Box model_box() const {
    const auto text_of_field = [this](calc::Field field) {
      return to_utf8(text_of(field_control(field)));
    };
    return box_for_calculer(text_of_field, settings_separators());
  }

  // Where the focus is once the box closes: on the field the box names,
  // else where it was.
  static std::wstring focus_after(const Box& box, std::wstring_view before) {
    if (!box.field_to_correct) return std::wstring(before);
    return to_utf16(field_name(*box.field_to_correct));
  }

  std::vector<std::wstring> field_texts() const {
    std::vector<std::wstring> texts;
    for (const Control& entry : kForm1Controls) {
      if (entry.kind == ControlKind::TextField) {
        texts.push_back(text_of(control(entry.name)));
      }
    }
    return texts;
  }

  // Presses Calculer with the space bar; the box it showed, closed with OK.
  std::optional<MessageBoxSeen> calculate() {
    MessageBoxWatcher watcher;
    press_with_space(hwnd(), control("Command1"));
    return watcher.stop();
  }

  std::unique_ptr<Form1> form_ = std::make_unique<Form1>();
};

// Waits, at most kPatience, for the condition.
template <typename Condition>
bool eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Keys typed on the keyboard reach the box once it is the foreground window.
inline bool box_takes_keys(HWND box) {
  return eventually([box] { return GetForegroundWindow() == box; });
}

inline HWND focus_of_thread(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

inline void empty_clipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

inline std::optional<std::wstring> clipboard_text() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::wstring> text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = locked;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

inline std::optional<std::wstring> wait_for_clipboard_text() {
  std::optional<std::wstring> text;
  eventually([&] { return (text = clipboard_text()).has_value(); });
  return text;
}

class ResultBoxTest : public Form1Test {
 protected:
  void type_fields(const wchar_t* dosage, const wchar_t* volume,
                   const wchar_t* poso, const wchar_t* syringe_volume) {
    type_text(hwnd(), control("txtDosage"), dosage);
    type_text(hwnd(), control("txtVolume"), volume);
    type_text(hwnd(), control("txtPoso"), poso);
    type_text(hwnd(), control("txtVS"), syringe_volume);
  }

  // Presses Calculer; `while_open` acts on the box before OK closes it.
  std::optional<MessageBoxSeen> calculate_with(
      MessageBoxWatcher::WhileOpen while_open) {
    MessageBoxWatcher watcher(std::move(while_open));
    press_with_space(hwnd(), control("Command1"));
    return watcher.stop();
  }
};

}  // namespace seringue::shell::win32::testing
