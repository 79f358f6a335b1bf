// The result of "Calculer" in a modal box of its own: titled, worded and
// closed like a message box (OK alone, Enter, Esc or the close button), with
// no icon. A message box wraps a line it finds too long, and a wrapped line
// can split "47.5" from "ml" at the syringe: this box is as wide as its
// longest line, so each line shows whole, on one line, at every dpi; only a
// line wider than the screen scrolls sideways. The text can be selected and
// copied, and Ctrl+C copies all of it when nothing is selected, as Windows'
// message boxes do.
//
// The error report shows in a message box, with the error icon: the box a
// nurse knows for an error, which wraps its sentences. Ctrl+C copies its
// text too, as it copies the result: the report's text alone, the same under
// every Windows and under Wine (whose message box copies nothing).
//
// Each returns when the nurse closes the box; the owner is disabled until
// then.
#pragma once

#include <windows.h>

#include <string_view>

namespace seringue::shell::win32 {

void show_result_box(HWND owner, std::wstring_view title,
                     std::wstring_view text);

void show_error_report(HWND owner, std::wstring_view title,
                       std::wstring_view text);

}  // namespace seringue::shell::win32
