/*
 * Starts the running executable again as a child process, with the dpi handed over twice: in the
 * registry value that sets the screen's dpi, and in an environment variable that dpi_asked_for
 * reads back in the child. Two scope objects make those changes before CreateProcessW and undo
 * them when run_tests_at_dpi returns, after the wait for the child. The child's output comes back
 * through a pipe that a second thread drains during that wait.
 */
#include "dpi_run.h"

#include <chrono>
#include <cwchar>

#include "joined_thread.h"
#include "window_driver.h"

namespace seringue::shell::win32::testing {
namespace {

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kLogPixels[] = L"LogPixels";
constexpr wchar_t kDpiVariable[] = L"SERINGUE_SCREEN_DPI";
// A whole test program's start under Wine, a box or two, and its end.
constexpr auto kRunPatience = 4 * kPatience;

// The user's LogPixels set for a scope, and put back as it was (absent
// included) after it.
class LogPixelsSetting {
 public:
  explicit LogPixelsSetting(int dpi) {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_,
                        nullptr) != ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    DWORD size = sizeof previous_;
    had_value_ = RegQueryValueExW(key_, kLogPixels, nullptr, nullptr,
                                  reinterpret_cast<BYTE*>(&previous_),
                                  &size) == ERROR_SUCCESS;
    set(static_cast<DWORD>(dpi));
  }
  LogPixelsSetting(const LogPixelsSetting&) = delete;
  LogPixelsSetting& operator=(const LogPixelsSetting&) = delete;
  ~LogPixelsSetting() {
    // A null key means the constructor changed nothing, so there is nothing to put back.
    if (key_ == nullptr) return;
    if (had_value_) {
      set(previous_);
    } else {
      RegDeleteValueW(key_, kLogPixels);
    }
    RegCloseKey(key_);
  }

 private:
  void set(DWORD dpi) {
    RegSetValueExW(key_, kLogPixels, 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
  }

  HKEY key_ = nullptr;
  DWORD previous_ = 0;
  bool had_value_ = false;
};

// The child inherits the variable; this process keeps it only meanwhile.
class DpiVariable {
 public:
  explicit DpiVariable(int dpi) {
    SetEnvironmentVariableW(kDpiVariable, std::to_wstring(dpi).c_str());
  }
  DpiVariable(const DpiVariable&) = delete;
  DpiVariable& operator=(const DpiVariable&) = delete;
  ~DpiVariable() { SetEnvironmentVariableW(kDpiVariable, nullptr); }
};

std::wstring this_program() {
  std::wstring path(MAX_PATH, L'\0');
  // The call returns the length without the terminator, so the resize drops the unused rest of the
  // buffer.
  path.resize(GetModuleFileNameW(nullptr, path.data(),
                                 static_cast<DWORD>(path.size())));
  return path;
}

std::string read_all(HANDLE pipe) {
  std::string output;
  char buffer[4096];
  DWORD read = 0;
  // ReadFile blocks while the pipe is empty and a write end is open; once the last write end
  // closes it fails, which ends the loop.
  while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    output.append(buffer, read);
  }
  return output;
}

}  // namespace

ChildRun run_tests_at_dpi(int dpi, std::wstring_view gtest_filter) {
  ChildRun run;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE output_read = nullptr;
  HANDLE output_write = nullptr;
  if (!CreatePipe(&output_read, &output_write, &inheritable, 0)) return run;
  // Both ends were created inheritable; the child needs only the write end.
  SetHandleInformation(output_read, HANDLE_FLAG_INHERIT, 0);

  const LogPixelsSetting setting(dpi);
  const DpiVariable variable(dpi);
  const std::wstring program = this_program();
  // CreateProcessW may write into its command line, so this string is not const. The quotes keep a
  // path with spaces as one argument.
  std::wstring command_line =
      L"\"" + program + L"\" --gtest_filter=" + std::wstring(gtest_filter);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output_write;
  startup.hStdError = output_write;
  PROCESS_INFORMATION process{};
  const bool started =
      CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr,
                     TRUE, 0, nullptr, nullptr, &startup, &process);
  // Only the child's copy left: the pipe ends when the child does.
  CloseHandle(output_write);
  if (started) {
    // Read while waiting: a child that filled the pipe would block on its next write and never
    // exit.
    JoinedThread reader([&] { run.output = read_all(output_read); });
    const auto patience = std::chrono::milliseconds(kRunPatience).count();
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(patience)) ==
        WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(process.hProcess, &code);
      run.exit_code = code;
    } else {
      // exit_code stays empty here. Ending the child also closes its write end, which lets the
      // reader finish.
      TerminateProcess(process.hProcess, 1);
    }
    // The thread writes run.output and uses output_read, so it must end before the handle is
    // closed and run returned.
    reader.join();
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(output_read);
  return run;
}

std::optional<int> dpi_asked_for() {
  wchar_t value[16] = {};
  const DWORD length = GetEnvironmentVariableW(kDpiVariable, value, 16);
  // Zero means unset or empty. A value that fits returns its length, 3 for "144"; one that doesn't
  // returns the size needed, terminator included, so 16 or more.
  if (length == 0 || length >= 16) return std::nullopt;
  return static_cast<int>(std::wcstol(value, nullptr, 10));
}

}  // namespace seringue::shell::win32::testing
