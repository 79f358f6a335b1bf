// Form1, the program's window, on the Win32 API: built from the layout table
// (shell/form_layout.h), scaled to the screen's dpi, and again whenever
// Windows says that dpi changed (WM_DPICHANGED: the window was moved to a
// screen of another dpi, or its screen's was changed), with the keyboard
// interface of a dialog (Tab and Shift+Tab in tab-index order, the space bar
// presses the focused button; Enter and Esc do nothing, as there is no default
// and no cancel button).
//
// "Calculer" reads the four fields, calculates under the user's separators
// and shows the result in the result box, or the error report in a message
// box (result_box.h); every field keeps its text. After a result the focus
// comes back where it was; after a report it goes to the first field the
// report names, its text selected, so that the nurse corrects the right
// value. The text fields refuse an edit that would make them too long, with
// a report shown the same way, and select the start "0" whole when they take
// the focus (text_field.h); a screen reader announces each field by its
// caption and unit (accessible_texts.h). The focus frame shows from the start:
// the nurse works with the keyboard and must see which button the space bar
// presses. "Arrêt", and closing the window, destroy the window and post WM_QUIT
// with status 0.
//
// One Form1 lives on one thread, whose message loop must hand its messages to
// deliver() (message_loop.h) for the keyboard interface to work.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "calc/fields.h"
#include "shell/form_layout.h"
#include "shell/form_model.h"
#include "shell/win32/accessible_texts.h"
#include "shell/win32/gdi_object.h"
#include "shell/win32/text_field.h"

namespace seringue::shell::win32 {

class Form1 final : private RefusedEditReports {
 public:
  Form1() = default;
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;
  ~Form1();

  // Builds the window and its controls for the dpi of the screen it opens
  // on, in the font every caption fits at that dpi (form_font.h), shows it with
  // `show_command` (as wWinMain gets it) and focuses the first control in tab
  // order. False when Windows refuses a window or a control.
  [[nodiscard]] bool create(HINSTANCE instance, int show_command);

  // nullptr once the window is destroyed.
  [[nodiscard]] HWND hwnd() const noexcept { return hwnd_; }

  // The control of that name in the layout table; nullptr for none.
  [[nodiscard]] HWND control(std::string_view name) const noexcept;

  // The dpi the window is laid out for.
  [[nodiscard]] int dpi() const noexcept { return dpi_; }

 private:
  // A control of the table and the window made for it.
  struct Child {
    const Control* entry;
    HWND hwnd;
  };

  // An exception cannot cross user32's frames back to the message loop:
  // running out of memory in a handler ends the program here.
  static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam,
                                      LPARAM lparam) noexcept;
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

  void fit_client_area() const;
  void change_dpi(int dpi, const RECT& suggested);
  void make_fonts();
  bool create_controls();
  void show_keyboard_cues() const;
  HWND create_control(const Control& entry, int id);
  [[nodiscard]] bool make_field(HWND control, const Control& entry);
  void describe_fields();
  void show_font_and_picture(HWND control, const Control& entry);
  void set_picture(HWND control, const Control& entry);

  [[nodiscard]] RECT client_rect_of(const Control& entry) const;
  [[nodiscard]] const Control* entry_of(HWND control) const noexcept;
  [[nodiscard]] HWND field_control(calc::Field field) const noexcept;
  [[nodiscard]] std::string field_text(calc::Field field) const;

  void on_click(HWND button);
  void calculate();
  void show(const Box& box);
  void show_refused_edit(const Box& report) override;
  void focus_to_correct(calc::Field field);
  LRESULT colour_static(HDC dc, HWND control) const;
  void remember_focus() noexcept;

  HINSTANCE instance_ = nullptr;
  HWND hwnd_ = nullptr;
  int dpi_ = USER_DEFAULT_SCREEN_DPI;
  Font font_;
  Font bold_font_;
  Bitmap picture_;
  std::vector<Child> controls_;
  AccessibleTexts accessible_texts_;
  // The control to give the focus back to when the window is activated again
  // (after a message box, or after the nurse went to another program).
  HWND focus_ = nullptr;
};

}  // namespace seringue::shell::win32
