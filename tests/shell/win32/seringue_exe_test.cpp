// seringue.exe itself, built beside this test program: its version record
// and icon as Explorer reads them, and the program run as a nurse runs it.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "shell/form_model.h"
#include "shell/win32/wide_text.h"
#include "window_driver.h"

namespace seringue::shell::win32 {
namespace {

using testing::MessageBoxSeen;
using testing::MessageBoxWatcher;
using testing::text_of;

// GetModuleFileNameW returns the length it wrote, and the resize drops the rest of the buffer.
// Keeping the path up to and including its last separator turns C:\build\tests.exe into
// C:\build\seringue.exe.
std::wstring seringue_exe() {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(),
                                 static_cast<DWORD>(path.size())));
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"seringue.exe";
}

// An empty vector stands for either failure: no record to size, or one that could not be read. The
// buffer has to outlive the pointers query() returns, as they point into it.
std::vector<BYTE> version_record(const std::wstring& path) {
  DWORD unused = 0;
  std::vector<BYTE> record(GetFileVersionInfoSizeW(path.c_str(), &unused));
  if (record.empty() ||
      !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(record.size()),
                           record.data())) {
    return {};
  }
  return record;
}

// Returns null when the key is missing or its value is too short for T. VerQueryValueW gives the
// size of a string in characters and that of other values in bytes, hence the two minimums: 1 for
// wchar_t, sizeof(T) otherwise. The pointer is good only as long as the record is.
template <typename T>
const T* query(const std::vector<BYTE>& record, const std::wstring& key) {
  void* value = nullptr;
  UINT size = 0;
  if (!VerQueryValueW(record.data(), key.c_str(), &value, &size) ||
      size < (std::is_same_v<T, wchar_t> ? 1 : sizeof(T))) {
    return nullptr;
  }
  return static_cast<const T*>(value);
}

// The version seringue.exe must carry, project()'s, handed over by CMake: its
// text, and its major and minor numbers, four numbers in the fixed record
// and in the manifest's assembly identity.
constexpr const wchar_t* kVersionText = SERINGUE_EXPECTED_VERSION_TEXT;
constexpr DWORD kVersionMajor = SERINGUE_EXPECTED_VERSION_MAJOR;
constexpr DWORD kVersionMinor = SERINGUE_EXPECTED_VERSION_MINOR;

class SeringueExe : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the path is worked out afresh every time.
  const std::wstring path_ = seringue_exe();
};

TEST_F(SeringueExe, VersionRecordNamesTheProgramAndItsVersion) {
  const std::vector<BYTE> record = version_record(path_);
  ASSERT_FALSE(record.empty()) << "no version record in seringue.exe";

  // The key of a single backslash is the root, where the fixed part of the record lies.
  const auto* fixed = query<VS_FIXEDFILEINFO>(record, L"\\");
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
  // The high word holds the major number and the low word the minor: version 1.2 would read
  // 0x00010002. The last two of the four numbers are in the LS half, and both must be 0.
  EXPECT_EQ(fixed->dwFileVersionMS, (kVersionMajor << 16) | kVersionMinor);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, (kVersionMajor << 16) | kVersionMinor);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  // The layout of a Translation value: two words, language first.
  struct Translation {
    WORD language;
    WORD code_page;
  };
  const auto* translation =
      query<Translation>(record, L"\\VarFileInfo\\Translation");
  ASSERT_NE(translation, nullptr);
  EXPECT_EQ(translation->language, 0x040C);  // French (France)
  EXPECT_EQ(translation->code_page, 1200);   // Unicode

  struct Entry {
    const wchar_t* name;
    const wchar_t* value;
  };
  // These strings stand under 040C04B0, the language and code page checked above written in
  // hexadecimal: 0x040C, then 1200, which is 0x04B0. A record filed under another pair would not
  // be found by the loop.
  const Entry entries[] = {
      {L"FileVersion", kVersionText},
      {L"ProductVersion", kVersionText},
      {L"CompanyName", L"The seringue developers"},
      {L"ProductName", L"Aide \u00E0 la seringue \u00E9lectrique"},
      {L"InternalName", L"seringue"},
      {L"OriginalFilename", L"seringue.exe"},
      {L"LegalCopyright",
       L"Copyright \u00A9 2026 The seringue developers. Licence MIT."},
  };
  for (const Entry& entry : entries) {
    const auto* value = query<wchar_t>(
        record, std::wstring(L"\\StringFileInfo\\040C04B0\\") + entry.name);
    ASSERT_NE(value, nullptr) << to_utf8(entry.name);
    EXPECT_STREQ(value, entry.value);
  }
  // The wording is left free; the description only has to be present and not empty.
  const auto* description =
      query<wchar_t>(record, L"\\StringFileInfo\\040C04B0\\FileDescription");
  ASSERT_NE(description, nullptr);
  EXPECT_NE(std::wstring(description), L"");
}

#pragma pack(push, 2)
// The head of an RT_GROUP_ICON resource, 6 bytes, with `count` entries right behind it.
struct GroupIconHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
// An entry takes 14 bytes in the resource. Without the packing, the DWORD's alignment would round
// the struct up to 16, and every entry after the first would be read from the wrong place.
struct GroupIconEntry {
  BYTE width;
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// seringue.exe loaded for its resources only.
class ExeResources {
 public:
  // Loaded as data, the program's code does not run, but its resources can be found and read. If
  // loading fails the module stays null, which the icon test asserts against before going further.
  explicit ExeResources(const std::wstring& path)
      : module_(LoadLibraryExW(
            path.c_str(), nullptr,
            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  // A copy would free the module twice.
  ExeResources(const ExeResources&) = delete;
  ExeResources& operator=(const ExeResources&) = delete;
  ~ExeResources() {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  HMODULE module() const { return module_; }

  // Gives an empty view when there is no such resource. The view points into the loaded module, so
  // it must not outlive this object, and its length comes from SizeofResource because a resource
  // need not end in a zero.
  std::string_view bytes(const wchar_t* type, WORD id) const {
    const HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return {};
    const auto* data =
        static_cast<const char*>(LockResource(LoadResource(module_, found)));
    return {data, SizeofResource(module_, found)};
  }

 private:
  HMODULE module_;
};

// Stores the first name and returns FALSE to end the enumeration there. The name is kept as a
// number: a resource with an integer id is passed as that id in place of a pointer. `first`
// carries the address of the caller's variable.
BOOL CALLBACK take_first_name(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR first) {
  *reinterpret_cast<ULONG_PTR*>(first) = reinterpret_cast<ULONG_PTR>(name);
  return FALSE;
}

TEST_F(SeringueExe, ProgramIconHoldsSixteenToTwoHundredFiftySixPixels) {
  const ExeResources exe(path_);
  ASSERT_NE(exe.module(), nullptr);

  // Explorer shows the first icon group.
  ULONG_PTR first = 0;
  // The return value says nothing useful here, since a callback that stops early makes the call
  // return FALSE. With no icon group at all, `first` stays 0 and the check below fails.
  EnumResourceNamesW(exe.module(), RT_GROUP_ICON, take_first_name,
                     reinterpret_cast<LONG_PTR>(&first));
  EXPECT_EQ(first, 1u);

  const std::string_view group = exe.bytes(RT_GROUP_ICON, 1);
  // The size is checked before the header is read, and again below, against the count, before the
  // entries are. Four images make 6 + 4 * 14 = 62 bytes.
  ASSERT_GE(group.size(), sizeof(GroupIconHeader));
  const auto* header = reinterpret_cast<const GroupIconHeader*>(group.data());
  EXPECT_EQ(header->type, 1);
  ASSERT_EQ(group.size(),
            sizeof(GroupIconHeader) + header->count * sizeof(GroupIconEntry));
  const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 1);
  // A multiset keeps duplicates, so an image present twice fails the comparison as a missing one
  // does.
  std::multiset<int> sizes;
  for (WORD i = 0; i < header->count; ++i) {
    EXPECT_EQ(entries[i].width, entries[i].height);
    // A width of 0 stands for 256, which a byte cannot hold.
    sizes.insert(entries[i].width == 0 ? 256 : entries[i].width);
  }
  EXPECT_EQ(sizes, (std::multiset<int>{16, 32, 48, 256}));

  // Each size loads as an icon of that size, not scaled from another.
  for (const int size : {16, 32, 48, 256}) {
    SCOPED_TRACE(size);
    const auto icon = static_cast<HICON>(LoadImageW(
        exe.module(), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP mask{};
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, size);
    // GetIconInfo makes new bitmaps that belong to the caller, so both are deleted here, apart
    // from the icon itself. A black and white icon has no colour bitmap.
    DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    DestroyIcon(icon);
  }
}

TEST_F(SeringueExe, ManifestAsksForCommonControlsSixAndPerMonitorDpi) {
  const ExeResources exe(path_);
  const std::string_view manifest =
      exe.bytes(RT_MANIFEST, 1 /* CREATEPROCESS_MANIFEST_RESOURCE_ID */);
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"),
            std::string_view::npos);
  EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string_view::npos);
  // The manifest is searched as plain text, so the order of the attributes and the single space
  // between them count. Version 1.2 would have to appear as 1.2.0.0.
  const std::string identity = "name=\"Seringue.Seringue\" version=\"" +
                               std::to_string(kVersionMajor) + "." +
                               std::to_string(kVersionMinor) + ".0.0\"";
  EXPECT_NE(manifest.find(identity), std::string_view::npos) << identity;
  // The search runs from the end of the opening tag to the closing one, so the element's whole
  // content has to match, whatever prefix or attributes the opening tag has.
  EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string_view::npos);
  EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"),
            std::string_view::npos);
}

// seringue.exe started as from Explorer, and its window found by its title.
class RunningSeringue {
 public:
  // If the process does not start, or shows no window in time, window() stays null, and the tests
  // assert on that first. The command line is a writable string because CreateProcessW may alter
  // it, and quoted because the path may contain spaces.
  explicit RunningSeringue(const std::wstring& path) {
    std::wstring command_line = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr,
                        FALSE, 0, nullptr, nullptr, &startup, &process_)) {
      return;
    }
    // Going idle does not prove that the window is there yet, so the loop below looks for it every
    // 10 ms until the deadline.
    WaitForInputIdle(process_.hProcess,
                     static_cast<DWORD>(testing::kPatience.count()));
    const auto deadline = std::chrono::steady_clock::now() + testing::kPatience;
    while (window_ == nullptr && std::chrono::steady_clock::now() < deadline) {
      EnumThreadWindows(process_.dwThreadId, take_main_window,
                        reinterpret_cast<LPARAM>(&window_));
      if (window_ == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  }
  RunningSeringue(const RunningSeringue&) = delete;
  RunningSeringue& operator=(const RunningSeringue&) = delete;
  // A test that stops at a failed assertion leaves the program running; it is ended here so that
  // it does not stay behind. The wait of 0 only asks whether it has exited, and both handles are
  // closed either way.
  ~RunningSeringue() {
    if (process_.hProcess == nullptr) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 1);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  HWND window() const { return window_; }
  DWORD thread_id() const { return process_.dwThreadId; }

  HWND button(const wchar_t* caption) const {
    return FindWindowExW(window_, nullptr, L"Button", caption);
  }

  // The text field on the row of its caption, as the nurse finds it.
  HWND field(const wchar_t* caption) const {
    const HWND label = FindWindowExW(window_, nullptr, L"Static", caption);
    if (label == nullptr) return nullptr;
    RECT label_rect{};
    GetWindowRect(label, &label_rect);
    // Takes the first edit control whose height spans the label's top edge, both in screen
    // coordinates. With the label's top at 100, a field from 96 to 115 matches and one from 80 to
    // 100 does not, as the bottom edge is excluded.
    for (HWND edit = FindWindowExW(window_, nullptr, L"Edit", nullptr);
         edit != nullptr;
         edit = FindWindowExW(window_, edit, L"Edit", nullptr)) {
      RECT rect{};
      GetWindowRect(edit, &rect);
      if (rect.top <= label_rect.top && label_rect.top < rect.bottom) {
        return edit;
      }
    }
    return nullptr;
  }

  // Types over a field's text, as the program's own queue receives keys.
  void type(const wchar_t* caption, std::wstring_view text) const {
    // Selecting the whole text makes the first character typed replace it. The selection is sent,
    // so it is in place before the posted characters are handled.
    const HWND edit = field(caption);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    testing::post_chars(edit, text);
  }

  // Waits for the end first, since GetExitCodeProcess on a running process gives STILL_ACTIVE
  // rather than a status. Empty means that the program had not ended in time, and an empty
  // optional never equals 0, so the tests' comparison fails then too.
  std::optional<DWORD> exit_code() const {
    if (WaitForSingleObject(process_.hProcess,
                            static_cast<DWORD>(testing::kPatience.count())) !=
        WAIT_OBJECT_0) {
      return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  // Returning TRUE passes on to the thread's next window. Only a visible one with exactly this
  // title is taken, and `found` is the address of window_.
  static BOOL CALLBACK take_main_window(HWND window, LPARAM found) {
    if (!IsWindowVisible(window) || text_of(window) != L"seringue.example") {
      return TRUE;
    }
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }

  // Zeroed from the start, so that a null process handle tells the destructor nothing was started.
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

TEST_F(SeringueExe, ShowsTheWorkedExampleAndArretEndsItWithStatusZero) {
  const RunningSeringue program(path_);
  ASSERT_NE(program.window(), nullptr) << "no window seringue.example";

  program.type(L"Dosage de l'ampoule", L"500");
  program.type(L"Volume de l'ampoule", L"10");
  program.type(L"Posologie horaire", L"20");
  program.type(L"Volume seringue (cc)", L"50");
  // Set up before the click, so that it is already watching when the box appears. The click is
  // posted rather than sent: a sent one would not return while a modal box is open.
  MessageBoxWatcher watcher(program.thread_id());
  testing::post_click(program.button(L"Calculer"));
  const std::optional<MessageBoxSeen> seen = watcher.wait();
  ASSERT_TRUE(seen.has_value()) << "no result box";
  // No separator typed: the box is the same under every regional setting.
  const Box expected = box_for_calculer({"500", "10", "20", "50"}, {});
  // Makes sure the four values do lead to a result; otherwise the comparison could pass on two
  // identical error messages.
  ASSERT_EQ(expected.kind, Box::Kind::Result);
  EXPECT_EQ(seen->title, to_utf16(expected.title));
  EXPECT_EQ(seen->text, to_utf16(expected.text));

  testing::post_click(program.button(L"Arr\u00EAt"));
  EXPECT_EQ(program.exit_code(), 0u);
}

TEST_F(SeringueExe, ClosingTheWindowEndsItWithStatusZero) {
  const RunningSeringue program(path_);
  ASSERT_NE(program.window(), nullptr) << "no window seringue.example";
  // Posted, so the test does not wait inside the call; exit_code() does the waiting, with its time
  // limit.
  PostMessageW(program.window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(program.exit_code(), 0u);
}

}  // namespace
}  // namespace seringue::shell::win32
