#include "shell/qt/artwork.h"

// XPM images are C arrays of strings; Qt reads them as they are.
#include "seringue-16.xpm"
#include "seringue-32.xpm"
#include "seringue-48.xpm"
#include "seringue-picture.xpm"

namespace seringue::shell {

QIcon program_icon() {
  QIcon icon;
  icon.addPixmap(QPixmap(seringue_48_xpm));
  icon.addPixmap(QPixmap(seringue_32_xpm));
  icon.addPixmap(QPixmap(seringue_16_xpm));
  return icon;
}

QPixmap decorative_picture() { return QPixmap(seringue_picture_xpm); }

}  // namespace seringue::shell
