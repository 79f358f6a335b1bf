// What Form1's text fields do beyond a plain edit control, for a nurse who
// types a dose over the start "0":
//
// - A field holding the start "0" selects it whole whenever it takes the
//   focus: by Tab, by a click anywhere in it, by a screen reader. The first
//   digit typed then replaces it, where a caret before or after the "0"
//   would turn a 5 into 50 or 05.
// - An edit that would leave the field longer than the model's limit
//   (kFieldLengthLimit) is refused whole: a paste (Ctrl+V, Shift+Insert,
//   the context menu's Paste, the middle button, WM_PASTE) or a typed
//   character leaves the field as it was, never cut short, and the field
//   hands the model's report to its owner to show. The edit control's own
//   limit is not used for this: it cuts a paste silently, or beeps without
//   a word.
#pragma once

#include <windows.h>

#include <string>

#include "calc/fields.h"
#include "shell/form_model.h"

namespace seringue::shell::win32 {

// Whoever shows the report of a refused edit; the field's text is unchanged
// when it is called.
class RefusedEditReports {
 public:
  virtual void show_refused_edit(const Box& report) = 0;

 protected:
  RefusedEditReports() = default;
  RefusedEditReports(const RefusedEditReports&) = default;
  RefusedEditReports& operator=(const RefusedEditReports&) = default;
  ~RefusedEditReports() = default;
};

// The text an edit control holds.
[[nodiscard]] std::wstring edit_text(HWND edit);

// Gives the edit control `edit`, which holds `field`, the behaviour above
// until it is destroyed. `reports` must outlive it. False if Windows refuses
// the subclass or memory runs out.
[[nodiscard]] bool make_text_field(HWND edit, calc::Field field,
                                   RefusedEditReports& reports);

}  // namespace seringue::shell::win32
