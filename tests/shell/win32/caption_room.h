// Room Windows keeps around a caption, written out for each dpi the tests
// run at: a push button draws its frame and a text margin inside it, 3 pixels
// a side at 96 dpi; a group box starts its title 8 pixels in and keeps as
// much on the right. None for a dpi not written out, so a run at another one
// fails rather than guesses.
#pragma once

#include <optional>

namespace seringue::shell::win32::testing {

inline std::optional<int> push_button_margin(int dpi) {
  switch (dpi) {
    case 96:
      return 3;
    case 120:
      return 4;
    case 144:
      return 5;
    case 192:
      return 6;
    default:
      return std::nullopt;
  }
}

inline std::optional<int> group_title_inset(int dpi) {
  switch (dpi) {
    case 96:
      return 8;
    case 120:
      return 10;
    case 144:
      return 12;
    case 192:
      return 16;
    default:
      return std::nullopt;
  }
}

}  // namespace seringue::shell::win32::testing
