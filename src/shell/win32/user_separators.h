// The decimal and grouping separators of the user's regional settings, read
// afresh at each call so that a change in the Control Panel applies to the
// next click on Calculer.
//
// Out: the first character of each setting; '.' and ',' for a setting that
//      cannot be read or is empty, as on every shell.
// Throws only std::bad_alloc.
#pragma once

#include "runtime/separators.h"

namespace seringue::shell::win32 {

[[nodiscard]] runtime::Separators user_separators();

}  // namespace seringue::shell::win32
