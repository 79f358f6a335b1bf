// GDI objects owned by whoever made them, deleted when they go; and a GDI
// object selected into a device context for a scope.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace seringue::shell::win32 {

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};

using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using Bitmap =
    std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;

class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) noexcept
      : dc_(dc), previous_(SelectObject(dc, object)) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() { SelectObject(dc_, previous_); }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace seringue::shell::win32
