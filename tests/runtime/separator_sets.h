// The separator sets the tests read numbers under. The impossible set makes
// sure no test passes by falling back to the C locale's period.
#pragma once

#include "runtime/separators.h"

namespace seringue::testing {

inline constexpr runtime::Separators kEnglish{U'.', U','};
inline constexpr runtime::Separators kFrench{U',', U'\u202F'};
inline constexpr runtime::Separators kGerman{U',', U'.'};
inline constexpr runtime::Separators kSwiss{U'.', U'\u2019'};
inline constexpr runtime::Separators kImpossible{U'?', U'~'};

}  // namespace seringue::testing
