// UTF-8, the text of the layout table and of the calculation, to and from
// UTF-16, the text of the Win32 W functions.
//
// A sequence that does not convert (an unpaired surrogate typed into a field,
// a stray byte) comes out as U+FFFD, so the calculation reports a text that
// is not a number instead of losing it.
// Throws only std::bad_alloc.
#pragma once

#include <string>
#include <string_view>

namespace seringue::shell::win32 {

[[nodiscard]] std::wstring to_utf16(std::string_view utf8);
[[nodiscard]] std::string to_utf8(std::wstring_view utf16);

}  // namespace seringue::shell::win32
