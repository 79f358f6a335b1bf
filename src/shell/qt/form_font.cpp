#include "shell/qt/form_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QRect>
#include <QStringList>

#include "shell/qt/qt_text.h"

namespace seringue::shell {
namespace {

// Faces tried in turn where "MS Sans Serif" is missing: metric twins of the
// Windows faces first, then narrower ones.
constexpr const char* kFallbackFamilies[] = {
    "Microsoft Sans Serif", "Liberation Sans", "Arimo",
    "Nimbus Sans",          "DejaVu Sans",     "Liberation Sans Narrow",
    "DejaVu Sans Condensed"};

QFont make_font(const QString& family) {
  QFont font(family);
  font.setPointSizeF(kForm1.font_points);
  font.setWeight(QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// Looks the family up in the list of installed ones: matching a font, or
// QFontDatabase::hasFamily(), resolves aliases through fontconfig and slows
// the window's start-up by a good third.
bool installed(const QStringList& families, const QFont& font) {
  return families.contains(font.family(), Qt::CaseInsensitive);
}

bool every_caption_fits(const QFont& font) {
  for (const ControlSpec& control : kForm1Controls) {
    if (!caption_fits(control, font)) return false;
  }
  return true;
}

// Room a push button and a group box keep around their caption.
constexpr int kButtonMargin = 4;
constexpr int kGroupTitleMargin = 16;

}  // namespace

QRect qt_rect(const PixelRect& rect) {
  return {rect.left, rect.top, rect.width, rect.height};
}

QRect layout_rect(const ControlSpec& control) {
  return qt_rect(pixel_rect(control, kLayoutDpi, Origin::Container));
}

QFont control_font(const ControlSpec& control, const QFont& base) {
  QFont font = base;
  if (control.bold) font.setWeight(QFont::Bold);
  return font;
}

bool caption_fits(const ControlSpec& control, const QFont& font) {
  const QFontMetrics metrics(control_font(control, font));
  const QRect rect = layout_rect(control);
  const QString text = qt_text(control.text);
  switch (control.kind) {
    case ControlKind::Label: {
      const QRect room(0, 0, rect.width() + overhang(control, kLayoutDpi),
                       rect.height());
      const QRect needed = metrics.boundingRect(
          room, Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, text);
      return needed.width() <= room.width() && needed.height() <= room.height();
    }
    case ControlKind::Button:
      return metrics.horizontalAdvance(text) + 2 * kButtonMargin <=
                 rect.width() &&
             metrics.height() + 2 * kButtonMargin <= rect.height();
    case ControlKind::GroupBox:
      return metrics.horizontalAdvance(text) + kGroupTitleMargin <=
             rect.width();
    case ControlKind::TextField:
      return metrics.height() + 4 <= rect.height();
    case ControlKind::Picture:
      return true;
  }
  return true;
}

QFont form_font() {
  const QStringList families = QFontDatabase::families();
  const QFont wanted = make_font(qt_text(kForm1.font_family));
  if (installed(families, wanted)) return wanted;
  for (const char* family : kFallbackFamilies) {
    const QFont font = make_font(QString::fromLatin1(family));
    if (installed(families, font) && every_caption_fits(font)) return font;
  }
  return wanted;
}

}  // namespace seringue::shell
