#include "shell/win32/user_separators.h"

#include <windows.h>

#include <string>

#include "shell/form_model.h"
#include "shell/win32/wide_text.h"

namespace seringue::shell::win32 {
namespace {

// A locale setting as UTF-8; empty when it cannot be read.
std::string setting(LCTYPE type) {
  // Windows allows at most four characters for a separator.
  wchar_t text[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, 8) == 0) return {};
  return to_utf8(text);
}

}  // namespace

runtime::Separators user_separators() {
  return separators_of(setting(LOCALE_SDECIMAL), setting(LOCALE_STHOUSAND));
}

}  // namespace seringue::shell::win32
