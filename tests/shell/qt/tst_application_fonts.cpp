// The fonts main() sets before Form1 is built: every widget starts in the
// form's font, so that no text field lays its "0" out in a face the window
// never shows, while the result box, the error report and a text field's
// right-click menu keep the desktop's font, as they had it before.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "shell/qt/form1.h"
#include "shell/qt/form_font.h"

using seringue::shell::Form1;

namespace {

enum class Window { ResultBox, ErrorReport, ContextMenu };

// The window's object name and fonts, and those of the text it shows.
struct Fonts {
  QString name;
  QFont window;
  QFont text;
};

QLineEdit* field(const Form1& form, const char* name) {
  return qobject_cast<QLineEdit*>(form.control(name));
}

// The label that shows the box's text: the result box's own, or the
// message box's.
QLabel* text_label(QDialog* box) {
  if (auto* label = box->findChild<QLabel*>("resultText")) return label;
  return box->findChild<QLabel*>("qt_msgbox_label");
}

// Clicks "Calculer" and reads the fonts inside the modal loop of the box it
// opens, then closes the box.
Fonts box_after_calculer(const Form1& form) {
  Fonts fonts;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&timer, &fonts] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    timer.stop();
    fonts = {box->objectName(), box->font(), text_label(box)->font()};
    box->accept();
  });
  timer.start(10);
  qobject_cast<QPushButton*>(form.control("Command1"))->click();
  return fonts;
}

// A menu draws its items in its own font.
Fonts context_menu(const Form1& form) {
  const std::unique_ptr<QMenu> menu(
      field(form, "txtDosage")->createStandardContextMenu());
  menu->ensurePolished();  // as showing it does: a class's font comes then
  return {QStringLiteral("menu"), menu->font(), menu->font()};
}

Fonts shown(Form1& form, Window window) {
  switch (window) {
    case Window::ResultBox:
      field(form, "txtDosage")->setText("500");
      field(form, "txtVolume")->setText("10");
      field(form, "txtPoso")->setText("20");
      field(form, "txtVS")->setText("50");
      return box_after_calculer(form);
    case Window::ErrorReport:
      return box_after_calculer(form);  // the start-up zeros
    case Window::ContextMenu:
      return context_menu(form);
  }
  return {};
}

}  // namespace

Q_DECLARE_METATYPE(Window)

class TestApplicationFonts : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    desktop_ = QApplication::font();
    if (seringue::shell::form_font() == desktop_)
      QSKIP("The desktop's font is the form's: nothing tells them apart.");
    seringue::shell::set_application_fonts();
  }

  void applicationFontIsTheFormsSize() {
    QCOMPARE(QApplication::font().pointSizeF(), 8.25);
    QCOMPARE(QApplication::font().weight(), QFont::Normal);
  }

  // A text field starts in the font Form1's own fields are drawn in.
  void newTextFieldStartsInTheFormsFont() {
    const Form1 form;
    const QLineEdit fresh(QStringLiteral("0"));
    QCOMPARE(fresh.font(), field(form, "txtDosage")->font());
  }

  void otherWindowsKeepTheDesktopsFont_data() {
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("name");
    QTest::newRow("result-box") << Window::ResultBox << "resultBox";
    QTest::newRow("error-report") << Window::ErrorReport << "errorReport";
    QTest::newRow("context-menu") << Window::ContextMenu << "menu";
  }

  void otherWindowsKeepTheDesktopsFont() {
    QFETCH(Window, window);
    QFETCH(QString, name);
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const Fonts fonts = shown(form, window);
    QCOMPARE(fonts.name, name);
    QCOMPARE(fonts.window, desktop_);
    QCOMPARE(fonts.text, desktop_);
  }

 private:
  QFont desktop_;
};

QTEST_MAIN(TestApplicationFonts)
#include "tst_application_fonts.moc"
