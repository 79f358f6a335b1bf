// The greyed caption's colour from a Qt palette, by the rule every shell
// follows (shell/greyed_text.h).
#pragma once

#include <QColor>
#include <QPalette>

namespace seringue::shell {

// The palette's own shade for greyed text, the disabled text's and then the
// placeholder text's, each as it shows over the palette's window, where it
// keeps to the rule against the window and its text; otherwise the rule's
// own mix of the two. Always opaque.
[[nodiscard]] QColor greyed_text_colour(const QPalette& palette);

}  // namespace seringue::shell
