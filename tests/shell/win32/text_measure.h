// Measuring a caption as a static control or a button draws it, in the font
// selected into a device context: the window's tests and the font choice's
// tests measure alike.
#pragma once

#include <windows.h>

#include <string>

namespace seringue::shell::win32::testing {

class TextMeasure {
 public:
  explicit TextMeasure(HDC dc) : dc_(dc) {}

  [[nodiscard]] int line_height() const {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    return metrics.tmHeight;
  }

  // The text wrapped at word breaks within `width`.
  [[nodiscard]] SIZE wrapped(const std::wstring& text, int width,
                             UINT alignment) const {
    RECT rect{0, 0, width, 0};
    DrawTextW(
        dc_, text.c_str(), -1, &rect,
        DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | alignment);
    return {rect.right - rect.left, rect.bottom - rect.top};
  }

  [[nodiscard]] SIZE one_line(const std::wstring& text) const {
    RECT rect{};
    DrawTextW(dc_, text.c_str(), -1, &rect,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return {rect.right - rect.left, rect.bottom - rect.top};
  }

 protected:
  [[nodiscard]] HDC dc() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace seringue::shell::win32::testing
