// The program's name, as the nurse reads it: the caption atop the window
// and the title of every box the window shows, so that a box is known for
// the program's own. The layout table and the error report both read it
// from here, and neither from the other.
#pragma once

#include <string_view>

namespace seringue::calc {

inline constexpr std::string_view kProgramName =
    "Aide à la seringue électrique";

}  // namespace seringue::calc
