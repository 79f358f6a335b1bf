#include "shell/win32/form_font.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/win32/wide_text.h"

namespace seringue::shell::win32 {
namespace {

// Below this nothing is legible; reached only if a control had no room at
// all.
constexpr int kSmallestPixelHeight = 1;

// Room Windows keeps around a caption, in pixels at 96 dpi: a push button
// draws its 2-pixel frame and a 1-pixel text margin inside it; a group box
// starts its title 7 pixels in, behind a 1-pixel margin, and keeps as much on
// the right; a text field's sunken edge is 2 pixels deep.
constexpr int kButtonMargin = 3;
constexpr int kGroupTitleInset = 8;
constexpr int kFieldEdge = 2;

// Windows scales its margins with the dpi; rounded up, so a caption is never
// given less room than it will get.
int scaled(int pixels_at_96_dpi, int dpi) {
  return (pixels_at_96_dpi * dpi + USER_DEFAULT_SCREEN_DPI - 1) /
         USER_DEFAULT_SCREEN_DPI;
}

// As a button draws its caption: on one line, an ampersand marking an access
// key.
SIZE one_line_size(HDC dc, const std::wstring& text) {
  RECT needed{};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
            DT_CALCRECT | DT_SINGLELINE);
  return {needed.right - needed.left, needed.bottom - needed.top};
}

bool label_fits(HDC dc, const Control& label, int width, int height) {
  const std::wstring text = to_utf16(label.text);
  const UINT alignment =
      label.alignment == Alignment::Centre ? DT_CENTER : DT_LEFT;
  RECT needed{0, 0, width, 0};
  DrawTextW(
      dc, text.c_str(), static_cast<int>(text.size()), &needed,
      DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK | alignment);
  return needed.right - needed.left <= width &&
         needed.bottom - needed.top <= height;
}

// In the font selected into dc.
bool fits(HDC dc, const Control& control, int dpi) {
  const PixelRect rect = pixel_rect(control, dpi, Origin::Container);
  const int width = rect.width;
  const int height = rect.height;
  switch (control.kind) {
    case ControlKind::Label:
      return label_fits(dc, control, width, height);
    case ControlKind::Button: {
      const SIZE caption = one_line_size(dc, to_utf16(control.text));
      const int margins = 2 * scaled(kButtonMargin, dpi);
      return caption.cx + margins <= width && caption.cy + margins <= height;
    }
    case ControlKind::GroupBox: {
      const SIZE title = one_line_size(dc, to_utf16(control.text));
      return title.cx + 2 * scaled(kGroupTitleInset, dpi) <= width &&
             title.cy <= height;
    }
    case ControlKind::TextField: {
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      return metrics.tmHeight + 2 * scaled(kFieldEdge, dpi) <= height;
    }
    case ControlKind::Picture:
      return true;
  }
  return true;
}

bool every_caption_fits(HDC dc, std::span<const Control> controls,
                        const FormFont& font, int dpi) {
  const Font regular = create_font(font, false);
  const Font bold = create_font(font, true);
  for (const Control& control : controls) {
    const SelectedObject selected(dc,
                                  control.bold ? bold.get() : regular.get());
    if (!fits(dc, control, dpi)) return false;
  }
  return true;
}

// The font mapper stands another face in for one the system lacks; the face
// it names is the one it draws with.
bool installed(HDC dc, const FormFont& font_asked) {
  const Font font = create_font(font_asked, false);
  const SelectedObject selected(dc, font.get());
  wchar_t drawn[LF_FACESIZE] = {};
  const int length = GetTextFaceW(dc, LF_FACESIZE, drawn);
  return length > 0 &&
         CompareStringOrdinal(drawn, -1, font_asked.face.c_str(),
                              static_cast<int>(font_asked.face.size()),
                              TRUE) == CSTR_EQUAL;
}

// The fallbacks the system has, in their order of preference.
std::vector<std::wstring> installed_fallbacks(HDC dc, int pixel_height) {
  std::vector<std::wstring> faces;
  for (const std::string_view family : kForm1.fallback_families) {
    std::wstring face = to_utf16(family);
    if (installed(dc, {face, pixel_height})) faces.push_back(std::move(face));
  }
  return faces;
}

// The first of the faces, in order, in which every caption fits at that
// pixel height.
std::optional<FormFont> first_that_fits(HDC dc,
                                        std::span<const Control> controls,
                                        std::span<const std::wstring> faces,
                                        int pixel_height, int dpi) {
  for (const std::wstring& face : faces) {
    FormFont font{face, pixel_height};
    if (every_caption_fits(dc, controls, font, dpi)) return font;
  }
  return std::nullopt;
}

}  // namespace

int nominal_pixel_height(int dpi) noexcept {
  // In hundredths of a point, so that 8.25 pt stays exact.
  return MulDiv(static_cast<int>(kForm1.font_points * 100 + 0.5), dpi, 7200);
}

FormFont choose_form_font(HDC dc, int dpi, std::span<const Control> controls) {
  const int nominal = nominal_pixel_height(dpi);
  const FormFont wanted{to_utf16(kForm1.font_family), nominal};
  // Looking a fallback up opens its font file: at 96 dpi, where the wanted
  // face fits, the window opens without looking for any.
  if (every_caption_fits(dc, controls, wanted, dpi)) return wanted;
  std::vector<std::wstring> faces = installed_fallbacks(dc, nominal);
  if (auto font = first_that_fits(dc, controls, faces, nominal, dpi)) {
    return *font;
  }
  faces.insert(faces.begin(), wanted.face);
  for (int height = nominal - 1; height >= kSmallestPixelHeight; --height) {
    if (auto font = first_that_fits(dc, controls, faces, height, dpi)) {
      return *font;
    }
  }
  return {wanted.face, kSmallestPixelHeight};
}

bool caption_fits(HDC dc, const Control& control, const FormFont& font,
                  int dpi) {
  const Font made = create_font(font, control.bold);
  const SelectedObject selected(dc, made.get());
  return fits(dc, control, dpi);
}

Font create_font(const FormFont& font, bool bold) {
  return Font(CreateFontW(
      -font.pixel_height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
      FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
      DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, font.face.c_str()));
}

}  // namespace seringue::shell::win32
