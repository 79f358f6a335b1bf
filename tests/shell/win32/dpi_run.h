// Runs tests of this very test program again, in a new process whose screen
// is at another dpi. Wine reads the screen's dpi from the user's LogPixels
// setting when a program starts (Windows only at the next logon): the
// setting is changed for the child's run and put back once it has ended.
// ctest runs one test at a time, so no other program starts meanwhile.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace seringue::shell::win32::testing {

struct ChildRun {
  std::optional<DWORD> exit_code;  // none if it did not start or end
  std::string output;              // its standard output and error
};

// The tests `gtest_filter` selects, run at `dpi`.
ChildRun run_tests_at_dpi(int dpi, std::wstring_view gtest_filter);

// In such a child, the dpi its parent asked for; none in a run of its own.
std::optional<int> dpi_asked_for();

}  // namespace seringue::shell::win32::testing
