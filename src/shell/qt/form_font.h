// The font of Form1's controls: "MS Sans Serif" 8.25 pt where the system has
// it, otherwise the first sans-serif face in which every caption of the
// layout table fits its control, so that no text is ever cut off.
#pragma once

#include <QFont>
#include <QString>

#include "shell/form_model.h"

namespace seringue::shell {

// The font of the whole form; control_font() makes it bold where the table
// says so.
[[nodiscard]] QFont form_font();

// Makes the form's font the application's, before any control is built: a
// text field lays its text out in the application's font before it takes its
// own, and would load a face the window never shows. The result box, the
// error report and a text field's context menu keep the desktop's fonts.
void set_application_fonts();

// True when the control's caption, drawn in the font, fits the control's
// rectangle (pixels at 96 dpi); the web-address label may lose the one pixel
// it reaches beyond the window.
[[nodiscard]] bool caption_fits(const Control& control, const QFont& font);

// The font of one control: bold for the controls the table marks so.
[[nodiscard]] QFont control_font(const Control& control, const QFont& base);

// The window is laid out in pixels at 96 dpi; Qt's high-DPI scaling takes
// care of other screens.
inline constexpr int kLayoutDpi = 96;

[[nodiscard]] QRect qt_rect(const PixelRect& rect);

// A control's rectangle in its container, at kLayoutDpi.
[[nodiscard]] QRect layout_rect(const Control& control);

}  // namespace seringue::shell
