// Ctrl+C in the program's boxes: the selection, or the whole text when
// nothing is selected, with plain line breaks, so that a nurse can paste a
// result or a report into a message as it was shown.
#pragma once

class QLabel;
class QWidget;

namespace seringue::shell {

// Copies from `text` when Ctrl+C is pressed anywhere in `box`.
void copy_on_ctrl_c(QWidget* box, const QLabel* text);

}  // namespace seringue::shell
