// The program's own drawings, made into pixels at build time from their XPM
// sources: the laboratory-jar icon at 48, 32 and 16 px, and the decorative
// picture.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace seringue::shell {

[[nodiscard]] QIcon program_icon();
[[nodiscard]] QPixmap decorative_picture();

}  // namespace seringue::shell
