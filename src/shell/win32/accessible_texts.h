// The accessible name and description a screen reader announces for a
// control, given by dynamic annotation (IAccPropServices): the edit keeps
// the standard accessible object Windows makes for it, with its value and
// its role, and UI Automation reads the annotations through it. For a text
// field the name is its caption and the description its unit; the
// standard object would otherwise take the name from whatever static was
// created just before the edit.
//
// Where the system offers no annotation (Wine's service answers E_NOTIMPL)
// the controls keep the standard object's texts.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

struct IAccPropServices;

namespace seringue::shell::win32 {

// The annotation service's class: the headers declare CLSID_CAccPropServices
// but no library of the toolchain defines it.
inline constexpr CLSID kAccPropServicesClass = {
    0xb5f8350b,
    0x0548,
    0x48b1,
    {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};

// One thread's annotations, which live on that thread (COM's apartment).
class AccessibleTexts {
 public:
  AccessibleTexts() = default;
  AccessibleTexts(const AccessibleTexts&) = delete;
  AccessibleTexts& operator=(const AccessibleTexts&) = delete;
  ~AccessibleTexts();

  void annotate(HWND control, std::wstring_view name,
                std::wstring_view description);

  // Takes every annotation off, while the controls still exist: the service
  // holds them for their windows and is not told when a window goes.
  void clear() noexcept;

 private:
  [[nodiscard]] bool start();

  bool started_ = false;
  bool com_initialised_ = false;
  IAccPropServices* services_ = nullptr;
  std::vector<HWND> annotated_;
};

}  // namespace seringue::shell::win32
