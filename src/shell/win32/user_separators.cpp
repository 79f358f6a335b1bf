#include "shell/win32/user_separators.h"

#include <windows.h>

namespace seringue::shell::win32 {
namespace {

// The first code point of a locale setting, joining a surrogate pair.
char32_t first_code_point(LCTYPE setting, char32_t fallback) noexcept {
  // Windows allows at most four characters for a separator.
  wchar_t text[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, setting, text, 8) == 0 ||
      text[0] == L'\0') {
    return fallback;
  }
  const auto high = static_cast<char32_t>(text[0]);
  const auto low = static_cast<char32_t>(text[1]);
  if (high >= 0xD800 && high < 0xDC00 && low >= 0xDC00 && low < 0xE000) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
  }
  return high;
}

}  // namespace

runtime::Separators user_separators() noexcept {
  const runtime::Separators fallback;
  return {first_code_point(LOCALE_SDECIMAL, fallback.decimal),
          first_code_point(LOCALE_STHOUSAND, fallback.grouping)};
}

}  // namespace seringue::shell::win32
