// The font of Form1's controls at a dpi. The layout's rectangles are sized
// for their captions in the table's font, "MS Sans Serif" 8.25 pt, so the
// window keeps it wherever every caption fits its control in it. But a
// font's pixel height rounds up faster than the layout's twips scale: at
// 120 and 144 dpi "Volume seringue (cc)" would show as "Volume seringue",
// which no longer says which volume to type. So the font is the first face,
// the wanted one and then the fallbacks the system has, in which every
// caption fits at 8.25 pt; where none does, the largest smaller pixel height
// at which one does. No caption is ever cut.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "shell/form_model.h"
#include "shell/win32/gdi_object.h"

namespace seringue::shell::win32 {

struct FormFont {
  std::wstring face;
  int pixel_height = 0;  // of the em, as a negative lfHeight asks for it

  friend bool operator==(const FormFont&, const FormFont&) = default;
};

// 8.25 pt at the dpi, to the nearest pixel.
[[nodiscard]] int nominal_pixel_height(int dpi) noexcept;

// The font for the controls laid out at `dpi`, measured in `dc`.
[[nodiscard]] FormFont choose_form_font(
    HDC dc, int dpi, std::span<const Control> controls = kForm1Controls);

// True when the control's caption, drawn in `dc` in the font (bold where the
// table says so), fits the control laid out at `dpi`:
// - a label wraps its caption at word breaks within its width, and the lines
//   take no more width or height than its rectangle;
// - a push button shows its caption on one line inside its frame;
// - the group box shows its title on one line between its frame's insets;
// - a text field holds one line of text inside its sunken edge.
[[nodiscard]] bool caption_fits(HDC dc, const Control& control,
                                const FormFont& font, int dpi);

// The font as a GDI object, in its bold weight or its normal one.
[[nodiscard]] Font create_font(const FormFont& font, bool bold);

}  // namespace seringue::shell::win32
