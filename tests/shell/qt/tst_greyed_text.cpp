// The greyed web address: the shared rule's shade chosen from a palette, and
// as Form1 draws it under each of Qt's styles.
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>
#include <cmath>

#include "shell/greyed_text.h"
#include "shell/qt/form1.h"
#include "shell/qt/greyed_text.h"

using seringue::shell::Form1;
using seringue::shell::greyed_text_colour;
using seringue::shell::kGreyedFromTextContrast;
using seringue::shell::kGreyedOnFaceContrast;

namespace {

// WCAG 2's relative luminance and contrast, worked out here on their own to
// measure what the window draws.
double channel_light(double srgb) {
  return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
  return 0.2126 * channel_light(colour.redF()) +
         0.7152 * channel_light(colour.greenF()) +
         0.0722 * channel_light(colour.blueF());
}

double measured_contrast(const QColor& a, const QColor& b) {
  const double lighter = std::max(luminance(a), luminance(b));
  const double darker = std::min(luminance(a), luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

// The text's colour in a grab of a label on a plain background: the pixel
// that stands out the most from the label's corner, which the text never
// reaches.
struct Drawn {
  QColor background;
  QColor text;
};

Drawn drawn_colours(const QImage& image) {
  Drawn drawn{image.pixelColor(0, 0), image.pixelColor(0, 0)};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (measured_contrast(pixel, drawn.background) >
          measured_contrast(drawn.text, drawn.background))
        drawn.text = pixel;
    }
  }
  return drawn;
}

// True when `drawn` is `colour`, or at most two levels of each channel
// nearer the background, as antialiasing leaves a thin stroke's core.
bool is_drawn_in(const QColor& drawn, const QColor& colour,
                 const QColor& background) {
  const auto near = [](int d, int c, int b) {
    const int towards = b >= c ? d - c : c - d;
    return towards >= 0 && towards <= 2;
  };
  return near(drawn.red(), colour.red(), background.red()) &&
         near(drawn.green(), colour.green(), background.green()) &&
         near(drawn.blue(), colour.blue(), background.blue());
}

// The application's style, and the palette it brings, for one test row.
class ApplicationStyle {
 public:
  explicit ApplicationStyle(const QString& name) {
    if (!name.isEmpty()) QApplication::setStyle(name);
  }
  ~ApplicationStyle() { QApplication::setStyle(saved_); }
  ApplicationStyle(const ApplicationStyle&) = delete;
  ApplicationStyle& operator=(const ApplicationStyle&) = delete;

 private:
  QString saved_ = QApplication::style()->name();
};

}  // namespace

class TestGreyedText : public QObject {
  Q_OBJECT

 private slots:
  // The palette's window, its text, its disabled text and its placeholder
  // text, and the shade the web address takes.
  void greyedTextColour_data() {
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("disabled");
    QTest::addColumn<QColor>("placeholder");
    QTest::addColumn<QColor>("greyed");
    QTest::newRow("fusion-nothing-legible-mixed")
        << QColor("#EFEFEF") << QColor("#000000") << QColor("#BEBEBE")
        << QColor("#80000000") << QColor("#6C6C6C");
    QTest::newRow("disabled-text-legible")
        << QColor("#FFFFFF") << QColor("#000000") << QColor("#6D6D6D")
        << QColor("#80000000") << QColor("#6D6D6D");
    QTest::newRow("placeholder-legible")
        << QColor("#FFFFFF") << QColor("#000000") << QColor("#A0A0A0")
        << QColor("#767676") << QColor("#767676");
    QTest::newRow("translucent-placeholder-legible-over-the-window")
        << QColor("#FFFFFF") << QColor("#000000") << QColor("#BEBEBE")
        << QColor("#A0000000") << QColor("#5F5F5F");
    QTest::newRow("disabled-text-as-dark-as-the-text-mixed")
        << QColor("#FFFFFF") << QColor("#000000") << QColor("#1A1A1A")
        << QColor("#80000000") << QColor("#767676");
    QTest::newRow("disabled-text-beyond-the-text-mixed")
        << QColor("#EEEEEE") << QColor("#444444") << QColor("#000000")
        << QColor("#80444444") << QColor("#6C6C6C");
    QTest::newRow("dark-theme-mixed")
        << QColor("#2A2A2A") << QColor("#FFFFFF") << QColor("#6E6E6E")
        << QColor("#60FFFFFF") << QColor("#919191");
    QTest::newRow("text-itself-not-legible-kept")
        << QColor("#FFFFFF") << QColor("#808080") << QColor("#C0C0C0")
        << QColor("#80808080") << QColor("#808080");
  }

  void greyedTextColour() {
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(QColor, disabled);
    QFETCH(QColor, placeholder);
    QFETCH(QColor, greyed);
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Window, window);
    palette.setColor(QPalette::Active, QPalette::WindowText, text);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    palette.setColor(QPalette::Active, QPalette::PlaceholderText, placeholder);
    QCOMPARE(greyed_text_colour(palette).name(QColor::HexArgb),
             greyed.name(QColor::HexArgb));
  }

  // The web address as drawn, and as its palette gives it, keeps to the
  // rule's thresholds: legible on its background, and a shade visibly
  // lighter than the window's text. An empty style: Qt's default.
  void webAddressIsLegibleAndGreyed_data() {
    QTest::addColumn<QString>("style");
    QTest::newRow("default") << QString();
    for (const QString& key : QStyleFactory::keys()) {
      QTest::newRow(qPrintable(key.toLower())) << key;
    }
  }

  void webAddressIsLegibleAndGreyed() {
    QFETCH(QString, style);
    const ApplicationStyle applicationStyle(style);
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* label = form.control("Label10");
    const QColor windowText = form.palette().color(QPalette::WindowText);

    const QColor text = label->palette().color(QPalette::WindowText);
    const QColor window = label->palette().color(QPalette::Window);
    QVERIFY2(measured_contrast(text, window) >= kGreyedOnFaceContrast,
             qPrintable(text.name()));
    QVERIFY2(measured_contrast(text, windowText) >= kGreyedFromTextContrast,
             qPrintable(text.name()));

    // A small glyph may have no pixel wholly inside its strokes: its darkest
    // pixel is then a level or two lighter than the colour it is drawn in.
    const Drawn drawn = drawn_colours(label->grab().toImage());
    QCOMPARE(drawn.background.name(), window.name());
    QVERIFY2(is_drawn_in(drawn.text, text, drawn.background),
             qPrintable(drawn.text.name() + " for " + text.name()));
    QVERIFY2(
        measured_contrast(drawn.text, windowText) >= kGreyedFromTextContrast,
        qPrintable(drawn.text.name()));
  }
};

QTEST_MAIN(TestGreyedText)
#include "tst_greyed_text.moc"
