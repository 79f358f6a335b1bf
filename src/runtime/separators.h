// The user's number separators, handed down by the window from the desktop
// locale. Nothing below the window reads the process locale: a toolkit may
// change it at start-up, and a dose must read the same whatever it did.
#pragma once

namespace seringue::runtime {

struct Separators {
  char32_t decimal = U'.';
  char32_t grouping = U',';
};

}  // namespace seringue::runtime
