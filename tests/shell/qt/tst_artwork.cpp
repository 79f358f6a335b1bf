// The icon and the picture Form1 shows are the drawings of assets/: each one
// pixel for pixel as Qt's own XPM reader reads its source, and a few pixels
// as the sources write them, so that a swapped channel, a lost transparency
// or a shifted row shows.
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QtTest>

#include "shell/qt/form1.h"

using seringue::shell::Form1;

namespace {

QImage source(const QString& name) {
  return QImage(QStringLiteral(SERINGUE_ARTWORK_DIR "/%1.xpm").arg(name), "XPM")
      .convertToFormat(QImage::Format_ARGB32);
}

QImage pixels(const QPixmap& pixmap) {
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage picture_of(const Form1& form) {
  return pixels(qobject_cast<QLabel*>(form.control("Image1"))->pixmap());
}

// The icon's image of one size, or the picture for size 0.
QImage shown(const Form1& form, int size) {
  if (size == 0) return picture_of(form);
  return pixels(form.windowIcon().pixmap(QSize(size, size)));
}

}  // namespace

class TestArtwork : public QObject {
  Q_OBJECT

 private slots:
  void pictureIs95By40() {
    const Form1 form;
    QCOMPARE(picture_of(form).size(), QSize(95, 40));
  }

  void iconHasTheThreeDrawnSizes() {
    const Form1 form;
    QCOMPARE(form.windowIcon().availableSizes(),
             (QList<QSize>{{48, 48}, {32, 32}, {16, 16}}));
  }

  void imagesAreTheirSources_data() {
    QTest::addColumn<int>("size");  // of the icon; 0: the picture
    QTest::addColumn<QString>("name");
    QTest::newRow("picture") << 0 << "seringue-picture";
    QTest::newRow("icon-48") << 48 << "seringue-48";
    QTest::newRow("icon-32") << 32 << "seringue-32";
    QTest::newRow("icon-16") << 16 << "seringue-16";
  }

  void imagesAreTheirSources() {
    QFETCH(int, size);
    QFETCH(QString, name);
    const QImage expected = source(name);
    QVERIFY2(!expected.isNull(), qPrintable(name));
    const Form1 form;
    QCOMPARE(shown(form, size), expected);
  }

  // Colours as the XPM sources give them (#RRGGBB, "None" transparent).
  void pixelsAsDrawn_data() {
    QTest::addColumn<int>("size");  // of the icon; 0: the picture
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("picture-top-left") << 0 << QPoint(0, 0) << QRgb(0xffeffaf2);
    QTest::newRow("picture-row-19") << 0 << QPoint(0, 19) << QRgb(0xffe4f4f1);
    QTest::newRow("picture-bottom-right")
        << 0 << QPoint(94, 39) << QRgb(0xffb9deec);
    QTest::newRow("icon-48-none-beside-the-lid")
        << 48 << QPoint(13, 2) << QRgb(0x00000000);
    QTest::newRow("icon-48-lid-outline")
        << 48 << QPoint(14, 2) << QRgb(0xff1e3a34);
    QTest::newRow("icon-48-liquid-highlight")
        << 48 << QPoint(8, 23) << QRgb(0xff7fd87a);
    QTest::newRow("icon-32-none-beside-the-cap")
        << 32 << QPoint(8, 3) << QRgb(0x00000000);
    QTest::newRow("icon-32-cap-light")
        << 32 << QPoint(10, 3) << QRgb(0xff86a4c0);
    QTest::newRow("icon-32-cap-dark")
        << 32 << QPoint(12, 3) << QRgb(0xff34495e);
    QTest::newRow("icon-16-none-in-the-corner")
        << 16 << QPoint(0, 0) << QRgb(0x00000000);
    QTest::newRow("icon-16-outline") << 16 << QPoint(5, 0) << QRgb(0xff1e3a34);
    QTest::newRow("icon-16-glint") << 16 << QPoint(2, 7) << QRgb(0xffffffff);
    QTest::newRow("icon-16-liquid-top")
        << 16 << QPoint(3, 7) << QRgb(0xffa6ec8e);
  }

  void pixelsAsDrawn() {
    QFETCH(int, size);
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    const Form1 form;
    QCOMPARE(QString::number(shown(form, size).pixel(at), 16),
             QString::number(colour, 16));
  }
};

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
