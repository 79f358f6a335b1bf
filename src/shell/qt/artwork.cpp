#include "shell/qt/artwork.h"

#include <QImage>

#include "seringue_16_pixels.h"
#include "seringue_32_pixels.h"
#include "seringue_48_pixels.h"
#include "seringue_picture_pixels.h"

namespace seringue::shell {
namespace {

// The pixels already have the layout Qt draws with: the image is wrapped
// where it lies in the program's read-only data, neither decoded nor copied,
// and an opaque drawing is drawn without blending.
template <typename Drawing>
QPixmap pixmap_of() {
  const QImage image(reinterpret_cast<const uchar*>(Drawing::pixels),
                     Drawing::width, Drawing::height,
                     Drawing::opaque ? QImage::Format_RGB32
                                     : QImage::Format_ARGB32_Premultiplied);
  return QPixmap::fromImage(image);
}

}  // namespace

QIcon program_icon() {
  QIcon icon;
  icon.addPixmap(pixmap_of<artwork::seringue_48_pixels>());
  icon.addPixmap(pixmap_of<artwork::seringue_32_pixels>());
  icon.addPixmap(pixmap_of<artwork::seringue_16_pixels>());
  return icon;
}

QPixmap decorative_picture() {
  return pixmap_of<artwork::seringue_picture_pixels>();
}

}  // namespace seringue::shell
