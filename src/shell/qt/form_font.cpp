#include "shell/qt/form_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRect>
#include <QStringList>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/qt/qt_text.h"

namespace seringue::shell {
namespace {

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
bool installed(const QStringList& families, const QString& family) {
  return families.contains(family, Qt::CaseInsensitive);
}

bool every_caption_fits(const QFont& font) {
  for (const Control& control : kForm1Controls) {
    if (!caption_fits(control, font)) return false;
  }
  return true;
}

// The windows other than Form1, which keep the fonts the desktop gives them:
// the result box is a dialog, the error report a message box (a desktop may
// give those a font of their own), a text field's right-click menu a menu.
constexpr const char* kDesktopWindowClasses[] = {"QDialog", "QMessageBox",
                                                 "QMenu"};

// The design's face where it is installed, otherwise the first fallback in
// which every caption fits, otherwise the design's name for the font matcher
// to replace.
QString chosen_family() {
  const QStringList families = QFontDatabase::families();
  const QString wanted = qt_text(kForm1.font_family);
  if (installed(families, wanted)) return wanted;
  for (const std::string_view name : kForm1.fallback_families) {
    const QString family = qt_text(name);
    if (installed(families, family) && every_caption_fits(make_font(family)))
      return family;
  }
  return wanted;
}

// Room a push button and a group box keep around their caption.
constexpr int kButtonMargin = 4;
constexpr int kGroupTitleMargin = 16;

}  // namespace

QRect qt_rect(const PixelRect& rect) {
  return {rect.left, rect.top, rect.width, rect.height};
}

QRect layout_rect(const Control& control) {
  return qt_rect(pixel_rect(control, kLayoutDpi, Origin::Container));
}

QFont control_font(const Control& control, const QFont& base) {
  QFont font = base;
  if (control.bold) font.setWeight(QFont::Bold);
  return font;
}

bool caption_fits(const Control& control, const QFont& font) {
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
  // Chosen once: the installed faces do not change while the program runs,
  // and measuring every caption again would slow the window's building.
  static const QString family = chosen_family();
  return make_font(family);
}

void set_application_fonts() {
  std::vector<std::pair<const char*, QFont>> desktop_fonts;
  for (const char* name : kDesktopWindowClasses) {
    desktop_fonts.emplace_back(name, QApplication::font(name));
  }
  QApplication::setFont(form_font());
  for (const auto& [name, font] : desktop_fonts) {
    QApplication::setFont(font, name);
  }
}

}  // namespace seringue::shell
