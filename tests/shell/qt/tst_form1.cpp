// Form1 on the offscreen platform: a real window with real widgets, driven
// by keys and clicks, checked by its properties.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "shell/form_layout.h"
#include "shell/qt/form1.h"
#include "shell/qt/form_font.h"
#include "shell/qt/qt_text.h"
#include "shell/qt/qt_translations.h"

using seringue::shell::ControlKind;
using seringue::shell::Form1;
using seringue::shell::kForm1Controls;
using seringue::shell::qt_text;

namespace {

QPushButton* ok_button(QDialog* box) {
  return box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

void press_ok(QDialog* box) { ok_button(box)->click(); }

// The label that shows the text: the result box's own, or the message
// box's.
QLabel* text_label(QDialog* box) {
  if (auto* label = box->findChild<QLabel*>("resultText")) return label;
  return box->findChild<QLabel*>("qt_msgbox_label");
}

bool shows_an_icon(QDialog* box) {
  const QList<QLabel*> labels = box->findChildren<QLabel*>();
  return std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
    return !label->pixmap().isNull();
  });
}

enum class Selection { None, TextFocused, TwoLinesByKeyboard, WordByMouse };

// Selects as the nurse would, with the keyboard from the OK button, or
// with a double click on the "40" of the third line.
void select(QDialog* box, Selection selection) {
  QLabel* text = text_label(box);
  switch (selection) {
    case Selection::None:
      return;
    case Selection::TextFocused:
      QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
      return;
    case Selection::TwoLinesByKeyboard:
      QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
      QTest::keyClick(text, Qt::Key_Down, Qt::ShiftModifier);
      QTest::keyClick(text, Qt::Key_Down, Qt::ShiftModifier);
      return;
    case Selection::WordByMouse: {
      const QFontMetrics metrics(text->font());
      const QPoint on40(
          metrics.horizontalAdvance("Diluer la ou les ampoules dans 4"),
          2 * metrics.lineSpacing() + metrics.height() / 2);
      QTest::mouseDClick(text, Qt::LeftButton, Qt::NoModifier, on40);
      return;
    }
  }
}

// Waits, inside the modal loop a click opens, for the box; records what it
// shows, then answers it: by default presses its OK button, as the nurse
// would. An answer that leaves the box open is followed by OK, so that the
// test goes on.
class BoxWatcher : public QObject {
 public:
  using Answer = std::function<void(QDialog*)>;

  explicit BoxWatcher(Answer answer = press_ok) : answer_(std::move(answer)) {
    connect(&timer_, &QTimer::timeout, this, &BoxWatcher::look);
    timer_.start(10);
  }

  bool seen = false;
  bool closedByAnswer = false;
  QString objectName;
  QString title;
  QString text;
  bool icon = true;
  QStringList buttons;
  Qt::TextInteractionFlags interaction;
  Qt::TextFormat format = Qt::AutoText;
  bool wraps = true;
  QString accessibleText;
  QAccessible::Role role = QAccessible::NoRole;
  Qt::WindowModality modality = Qt::NonModal;
  QWidget* parent = nullptr;

 private:
  void look() {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || !box->isActiveWindow()) return;
    timer_.stop();
    seen = true;
    record(box);
    answer_(box);
    closedByAnswer = !box->isVisible();
    if (!closedByAnswer) press_ok(box);
  }

  void record(QDialog* box) {
    objectName = box->objectName();
    title = box->windowTitle();
    icon = shows_an_icon(box);
    for (QAbstractButton* button :
         box->findChild<QDialogButtonBox*>()->buttons()) {
      buttons << button->text();
    }
    const QLabel* label = text_label(box);
    text = label->text();
    interaction = label->textInteractionFlags();
    format = label->textFormat();
    wraps = label->wordWrap();
    accessibleText =
        QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label))
            ->text(QAccessible::Name);
    role = QAccessible::queryAccessibleInterface(box)->role();
    modality = box->windowModality();
    parent = box->parentWidget();
  }

  Answer answer_;
  QTimer timer_;
};

// The application's font for the length of a test row.
class ApplicationFont {
 public:
  explicit ApplicationFont(const QFont& font) { QApplication::setFont(font); }
  ~ApplicationFont() { QApplication::setFont(saved_); }
  ApplicationFont(const ApplicationFont&) = delete;
  ApplicationFont& operator=(const ApplicationFont&) = delete;

 private:
  QFont saved_ = QApplication::font();
};

// How the result box showed its text, measured while it was open.
struct ResultShown {
  QStringList lines;
  bool wraps = true;
  QFont font;
  QSize textSize;
  QSize viewportSize;
  bool scrollBar = false;
  int boxWidth = 0;
  int screenWidth = 0;
};

// A box without a scroll area shows its label as it is.
ResultShown measure(QDialog* box) {
  const QLabel* label = text_label(box);
  const auto* scroll = box->findChild<QScrollArea*>();
  return {label->text().split('\n'),
          label->wordWrap(),
          label->font(),
          label->size(),
          scroll != nullptr ? scroll->viewport()->size() : label->size(),
          scroll != nullptr && scroll->horizontalScrollBar()->isVisible(),
          box->frameGeometry().width(),
          box->screen()->availableGeometry().width()};
}

// A menu item's text as the nurse reads it: without its mnemonic's '&' and
// the shortcut shown after a tab.
QString item_text(const QAction* action) {
  return action->text().section(u'\t', 0, 0).remove(u'&');
}

// How a frame's top edge is drawn in a grab: the row of its line and the
// columns where the line shows, the title's aside (device pixels).
struct TopEdge {
  int row = -1;
  QList<int> columns;
};

bool is_background(const QImage& image, int x, int y, QRgb background) {
  return image.pixel(x, y) == background;
}

// The line is the row of the frame's top half where its middle column, clear
// of the title, differs the most from the background: a scaled line is drawn
// in several shades.
TopEdge top_edge(const QImage& image, QRgb background) {
  TopEdge edge;
  const int middle = image.width() / 2;
  int strongest = 0;
  for (int y = 0; y < image.height() / 2; ++y) {
    const int step =
        std::abs(qGray(image.pixel(middle, y)) - qGray(background));
    if (step > strongest) {
      strongest = step;
      edge.row = y;
    }
  }
  if (edge.row < 0) return edge;
  for (int x = 0; x < image.width(); ++x) {
    if (!is_background(image, x, edge.row, background)) edge.columns << x;
  }
  return edge;
}

}  // namespace

Q_DECLARE_METATYPE(Selection)

class TestForm1 : public QObject {
  Q_OBJECT

 private:
  static QLineEdit* field(Form1& form, const char* name) {
    return qobject_cast<QLineEdit*>(form.control(name));
  }

  static void show(Form1& form) {
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
  }

  // Short texts are typed key by key; a long one arrives as a paste would,
  // through the same length limit.
  static void type(Form1& form, const char* name, const QString& text) {
    QLineEdit* edit = field(form, name);
    edit->clear();
    if (text.size() > 100) {
      edit->setText(text);
    } else {
      QTest::keyClicks(edit, text);
    }
  }

  static void typeFields(Form1& form, const QString& dosage,
                         const QString& volume, const QString& poso,
                         const QString& syringe) {
    type(form, "txtDosage", dosage);
    type(form, "txtVolume", volume);
    type(form, "txtPoso", poso);
    type(form, "txtVS", syringe);
  }

  // D, V, P, S typed, then "Calculer" clicked; a BoxWatcher answers the box.
  static void calculate(Form1& form, const QStringList& fields) {
    typeFields(form, fields[0], fields[1], fields[2], fields[3]);
    qobject_cast<QPushButton*>(form.control("Command1"))->click();
  }

  static QStringList workedExample() { return {"500", "10", "20", "50"}; }

  // The worked example's result, and a long one: 47.5 ml of diluent and a
  // rate with all its digits.
  static QStringList workedExampleLines() {
    return {"Calcul du débit en ml/h", "Dose ampoule(s): 500 mg",
            "Diluer la ou les ampoules dans 40 ml de sérum Phy ou Glc",
            "Débit =  2ml/h", "Equivalent à: 20 mg/h"};
  }

  static QStringList longResult() {
    return {"3", QLocale::system().toString(2.5), "7", "50"};
  }

  static QStringList longResultLines() {
    return {"Calcul du débit en ml/h", "Dose ampoule(s): 3 mg",
            "Diluer la ou les ampoules dans 47.5 ml de sérum Phy ou Glc",
            "Débit =  116.666666666667ml/h", "Equivalent à: 7 mg/h"};
  }

 private slots:
  // Qt's own texts in the user's language, as the program installs them.
  void initTestCase() { seringue::shell::install_qt_translations(); }

  void startUpState() {
    Form1 form;
    show(form);
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("seringue.example"));
    QCOMPARE(form.size(), QSize(312, 213));
    for (const char* name : {"txtDosage", "txtVolume", "txtPoso", "txtVS"}) {
      QCOMPARE(field(form, name)->text(), QStringLiteral("0"));
    }
    QCOMPARE(QApplication::focusWidget(), form.control("Command1"));
    QVERIFY(form.control("Label1")->font().bold());
    QVERIFY(!form.control("Label2")->font().bold());
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(form.control("Label3")->parentWidget(), form.control("Frame1"));
  }

  void accessibleNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("dosage") << "txtDosage"
                            << "Dosage de l'ampoule";
    QTest::newRow("volume") << "txtVolume"
                            << "Volume de l'ampoule";
    QTest::newRow("poso") << "txtPoso"
                          << "Posologie horaire";
    QTest::newRow("syringe") << "txtVS"
                             << "Volume seringue (cc)";
  }

  void accessibleNames() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Form1 form;
    QCOMPARE(form.control(name.toStdString())->accessibleName(), caption);
  }

  // Pixels at 96 dpi as the window's design gives them.
  void geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("Label1") << "Label1" << QRect(16, 8, 201, 25);
    QTest::newRow("Label2") << "Label2" << QRect(16, 24, 209, 17);
    QTest::newRow("Image1") << "Image1" << QRect(216, 0, 95, 40);
    QTest::newRow("Frame1") << "Frame1" << QRect(8, 40, 297, 65);
    QTest::newRow("Label3") << "Label3" << QRect(8, 16, 281, 41);
    QTest::newRow("Label11") << "Label11" << QRect(16, 112, 105, 17);
    QTest::newRow("txtVS") << "txtVS" << QRect(128, 112, 57, 19);
    QTest::newRow("Label12") << "Label12" << QRect(192, 112, 25, 17);
    QTest::newRow("Label10") << "Label10" << QRect(224, 112, 89, 17);
    QTest::newRow("Label4") << "Label4" << QRect(16, 136, 105, 17);
    QTest::newRow("txtDosage") << "txtDosage" << QRect(128, 136, 57, 19);
    QTest::newRow("Label8") << "Label8" << QRect(192, 136, 25, 17);
    QTest::newRow("Command1") << "Command1" << QRect(256, 136, 49, 33);
    QTest::newRow("Label6") << "Label6" << QRect(16, 160, 105, 17);
    QTest::newRow("txtVolume") << "txtVolume" << QRect(128, 160, 57, 19);
    QTest::newRow("Label7") << "Label7" << QRect(192, 160, 25, 17);
    QTest::newRow("Command2") << "Command2" << QRect(256, 176, 49, 33);
    QTest::newRow("Label5") << "Label5" << QRect(16, 184, 105, 17);
    QTest::newRow("txtPoso") << "txtPoso" << QRect(128, 184, 57, 19);
    QTest::newRow("Label9") << "Label9" << QRect(192, 184, 41, 17);
  }

  void geometry() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    Form1 form;
    QCOMPARE(form.control(name.toStdString())->geometry(), rect);
  }

  void resizingMovesNothing() {
    Form1 form;
    show(form);
    QMap<QString, QRect> before;
    for (const auto& entry : kForm1Controls) {
      before[qt_text(entry.name)] = form.control(entry.name)->geometry();
    }
    for (const QSize size : {QSize(640, 480), QSize(150, 100)}) {
      form.resize(size);
      QTRY_COMPARE(form.size(), size);
      for (const auto& entry : kForm1Controls) {
        QCOMPARE(form.control(entry.name)->geometry(),
                 before[qt_text(entry.name)]);
      }
    }
  }

  // Measured with each widget's own font, as it is drawn.
  void everyCaptionFits() {
    Form1 form;
    show(form);
    for (const auto& entry : kForm1Controls) {
      QWidget* widget = form.control(entry.name);
      const QFontMetrics metrics(widget->font());
      const QString text = qt_text(entry.text);
      const QString what =
          qt_text(entry.name) + " in " + widget->font().family();
      switch (entry.kind) {
        case ControlKind::Label: {
          // A label reaching beyond the window may lose what the window
          // clips of it.
          const int clipped =
              std::max(0, widget->mapTo(&form, QPoint(widget->width(), 0)).x() -
                              form.width());
          const QRect room(0, 0, widget->width() + clipped, widget->height());
          const QRect needed = metrics.boundingRect(
              room, Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, text);
          QVERIFY2(needed.width() <= room.width(), qPrintable(what));
          QVERIFY2(needed.height() <= room.height(), qPrintable(what));
          break;
        }
        case ControlKind::Button: {
          const int margin =
              widget->style()->pixelMetric(QStyle::PM_ButtonMargin);
          QVERIFY2(metrics.horizontalAdvance(text) + margin <= widget->width(),
                   qPrintable(what));
          break;
        }
        case ControlKind::GroupBox:
          QVERIFY2(metrics.horizontalAdvance(text) < widget->width(),
                   qPrintable(what));
          break;
        case ControlKind::TextField: {
          const int frame =
              widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
          QVERIFY2(metrics.height() + 2 * frame <= widget->height(),
                   qPrintable(what));
          break;
        }
        case ControlKind::Picture:
          break;
      }
    }
  }

  // Qt's own texts follow the system's language: French under a French
  // locale, English where Qt has no translation.
  void contextMenuSpeaksTheSystemLanguage() {
    const QStringList expected =
        QLocale::system().language() == QLocale::French
            ? QStringList{"Annuler", "Rétablir",  "Couper",           "Copier",
                          "Coller",  "Supprimer", "Tout sélectionner"}
            : QStringList{"Undo",  "Redo",   "Cut",       "Copy",
                          "Paste", "Delete", "Select All"};
    Form1 form;
    const std::unique_ptr<QMenu> menu(
        field(form, "txtDosage")->createStandardContextMenu());
    QStringList shown;
    for (const QAction* action : menu->actions()) {
      if (!action->isSeparator()) shown << item_text(action);
    }
    QCOMPARE(shown, expected);
  }

  // The frame's top line, as the style draws it with the frame empty, is
  // all there with Label3 inside: the label hides none of it. The ctest
  // entries run this at twice and three times the size.
  void frameShowsItsWholeTopEdge() {
    Form1 form;
    show(form);
    auto* frame = qobject_cast<QGroupBox*>(form.control("Frame1"));
    QWidget* label = form.control("Label3");
    const QRgb background = frame->palette().color(QPalette::Window).rgb();
    label->hide();
    const QImage empty = frame->grab().toImage();
    label->show();
    const QImage shown = frame->grab().toImage();

    const qreal scale = shown.devicePixelRatio();
    const TopEdge edge = top_edge(empty, background);
    QVERIFY2(edge.row >= 0, "no top line");
    // The line runs along the label's whole width, beyond it on both sides.
    QVERIFY(edge.columns.contains(qRound(label->x() * scale) - 1));
    QVERIFY(
        edge.columns.contains(qRound((label->x() + label->width()) * scale)));
    QList<int> hidden;
    for (const int x : edge.columns) {
      if (is_background(shown, x, edge.row, background)) hidden << x;
    }
    QVERIFY2(
        hidden.isEmpty(),
        qPrintable(QStringLiteral("row %1 hidden at %2 columns from x = %3")
                       .arg(edge.row)
                       .arg(hidden.size())
                       .arg(hidden.value(0))));
  }

  void captionFitDetectsATooLargeFont() {
    QFont huge = seringue::shell::form_font();
    huge.setPointSizeF(20);
    bool any_cut = false;
    for (const auto& entry : kForm1Controls) {
      any_cut = any_cut || !seringue::shell::caption_fits(entry, huge);
    }
    QVERIFY(any_cut);
  }

  // The styles draw a button's focus frame only in a window the keyboard
  // drives: "Calculer" shows it before any key is pressed.
  void focusFrameShowsAtStartUp() {
    Form1 form;
    show(form);
    QStyleOptionButton option;
    option.initFrom(form.control("Command1"));
    QVERIFY(option.state & QStyle::State_HasFocus);
    QVERIFY(option.state & QStyle::State_KeyboardFocusChange);
  }

  void tabCycle_data() {
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("order");
    const QStringList forwards{"Command1", "txtDosage", "txtPoso", "txtVolume",
                               "Command2", "txtVS",     "Command1"};
    QStringList backwards(forwards.rbegin(), forwards.rend());
    QTest::newRow("tab") << false << forwards;
    QTest::newRow("shift-tab") << true << backwards;
  }

  void tabCycle() {
    QFETCH(bool, backwards);
    QFETCH(QStringList, order);
    Form1 form;
    show(form);
    QCOMPARE(QApplication::focusWidget()->objectName(), order.front());
    for (qsizetype i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(),
                      backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                      backwards ? Qt::ShiftModifier : Qt::NoModifier);
      QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
  }

  void spaceAtStartUpPressesCalculer() {
    Form1 form;
    show(form);
    typeFields(form, "500", "10", "20", "50");
    form.control("Command1")->setFocus();
    BoxWatcher box;
    QTest::keyClick(form.control("Command1"), Qt::Key_Space);
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.objectName, QStringLiteral("resultBox"));
    QCOMPARE(box.title, QStringLiteral("Calcul de la PIV"));
    QCOMPARE(box.text,
             QStringLiteral("Calcul du débit en ml/h\n"
                            "Dose ampoule(s): 500 mg\n"
                            "Diluer la ou les ampoules dans 40 ml de sérum Phy "
                            "ou Glc\n"
                            "Débit =  2ml/h\n"
                            "Equivalent à: 20 mg/h"));
    QVERIFY(!box.icon);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.interaction & Qt::TextSelectableByMouse);
    QVERIFY(box.interaction & Qt::TextSelectableByKeyboard);
    QCOMPARE(box.format, Qt::PlainText);
    QVERIFY(!box.wraps);
    QCOMPARE(box.accessibleText, box.text);
    QCOMPARE(box.role, QAccessible::Dialog);
    QCOMPARE(box.modality, Qt::ApplicationModal);
    QCOMPARE(box.parent, &form);
    // The window's own focus: the offscreen platform does not hand the
    // activation back to the window once the box has gone.
    QCOMPARE(form.focusWidget(), form.control("Command1"));
    QCOMPARE(field(form, "txtDosage")->text(), QStringLiteral("500"));
  }

  void enterAndEscapeDoNothing() {
    Form1 form;
    show(form);
    typeFields(form, "500", "10", "20", "50");
    BoxWatcher box;
    for (const char* name : {"Command1", "txtDosage"}) {
      form.control(name)->setFocus();
      QTest::keyClick(form.control(name), Qt::Key_Return);
      QTest::keyClick(form.control(name), Qt::Key_Enter);
      QTest::keyClick(form.control(name), Qt::Key_Escape);
    }
    QTest::qWait(50);  // give a wrongly opened box the chance to show
    QVERIFY(!box.seen);
    QVERIFY(form.isVisible());
  }

  // Each line of the result stays one line of the screen, a number never
  // split from its unit; the ctest entries run this again at other scales
  // and on a small screen.
  void resultBoxKeepsEveryLineWhole_data() {
    QTest::addColumn<QStringList>("fields");  // D, V, P, S
    QTest::addColumn<int>("points");          // 0: the application's font
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("worked-example")
        << workedExample() << 0 << workedExampleLines();
    QTest::newRow("long-result") << longResult() << 0 << longResultLines();
    QTest::newRow("long-result-14pt")
        << longResult() << 14 << longResultLines();
  }

  void resultBoxKeepsEveryLineWhole() {
    QFETCH(QStringList, fields);
    QFETCH(int, points);
    QFETCH(QStringList, lines);
    QFont font = QApplication::font();
    if (points > 0) font.setPointSize(points);
    const ApplicationFont applicationFont(font);
    Form1 form;
    show(form);
    ResultShown shown;
    BoxWatcher box([&shown](QDialog* dialog) {
      shown = measure(dialog);
      press_ok(dialog);
    });
    calculate(form, fields);
    QTRY_VERIFY(box.seen);
    QCOMPARE(shown.lines, lines);
    QCOMPARE(shown.font.pointSize(), font.pointSize());
    QVERIFY(!shown.wraps);
    const QFontMetrics metrics(shown.font);
    for (const QString& line : lines) {
      QVERIFY2(metrics.horizontalAdvance(line) <= shown.textSize.width(),
               qPrintable(line));
    }
    QCOMPARE(qRound(double(shown.textSize.height()) / metrics.lineSpacing()),
             5);
    QVERIFY(shown.viewportSize.height() >= shown.textSize.height());
    QVERIFY(shown.scrollBar ||
            shown.viewportSize.width() >= shown.textSize.width());
    QVERIFY(shown.boxWidth <= shown.screenWidth);
  }

  // The box is as wide as its longest line; only a line wider than the
  // screen brings a horizontal scroll bar, and the box stays on the screen.
  void resultBoxScrollsOnlyPastTheScreen_data() {
    // The font's pixel size as a fraction of the screen's width; 0: the
    // application's font.
    QTest::addColumn<int>("screenFraction");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("fits-the-screen") << 0 << false;
    QTest::newRow("wider-than-the-screen") << 10 << true;
  }

  void resultBoxScrollsOnlyPastTheScreen() {
    QFETCH(int, screenFraction);
    QFETCH(bool, scrollBar);
    QFont font = QApplication::font();
    if (screenFraction > 0) {
      font.setPixelSize(
          QGuiApplication::primaryScreen()->availableGeometry().width() /
          screenFraction);
    }
    const ApplicationFont applicationFont(font);
    Form1 form;
    show(form);
    ResultShown shown;
    BoxWatcher box([&shown](QDialog* dialog) {
      shown = measure(dialog);
      press_ok(dialog);
    });
    calculate(form, longResult());
    QTRY_VERIFY(box.seen);
    QCOMPARE(shown.scrollBar, scrollBar);
    QVERIFY(!shown.wraps);
    QVERIFY(shown.boxWidth <= shown.screenWidth);
    QVERIFY(shown.viewportSize.height() >= shown.textSize.height());
    if (!scrollBar)
      QCOMPARE(shown.viewportSize.width(), shown.textSize.width());
  }

  // Ctrl+C copies the whole result when nothing is selected, the selection
  // otherwise, with plain line breaks either way.
  void ctrlCCopiesTheResult_data() {
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<QString>("copied");
    const QString whole =
        "Calcul du débit en ml/h\n"
        "Dose ampoule(s): 500 mg\n"
        "Diluer la ou les ampoules dans 40 ml de sérum Phy ou Glc\n"
        "Débit =  2ml/h\n"
        "Equivalent à: 20 mg/h";
    QTest::newRow("nothing-selected") << Selection::None << whole;
    QTest::newRow("text-focused-nothing-selected")
        << Selection::TextFocused << whole;
    QTest::newRow("two-lines-selected-by-keyboard")
        << Selection::TwoLinesByKeyboard
        << "Calcul du débit en ml/h\nDose ampoule(s): 500 mg\n";
    QTest::newRow("word-selected-by-mouse") << Selection::WordByMouse << "40";
  }

  void ctrlCCopiesTheResult() {
    QFETCH(Selection, selection);
    QFETCH(QString, copied);
    QGuiApplication::clipboard()->setText("ce qui était là avant");
    Form1 form;
    show(form);
    BoxWatcher box([selection](QDialog* dialog) {
      select(dialog, selection);
      QTest::keyClick(dialog->focusWidget(), Qt::Key_C, Qt::ControlModifier);
      press_ok(dialog);
    });
    calculate(form, workedExample());
    QTRY_VERIFY(box.seen);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
  }

  // The keys that close a message box close the result box, from its OK
  // button or from its text, and the focus goes back to "Calculer".
  void resultBoxClosesByKey_data() {
    QTest::addColumn<bool>("fromText");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");  // in the box, before the key
    QTest::newRow("return") << false << int(Qt::Key_Return) << "OK";
    QTest::newRow("enter") << false << int(Qt::Key_Enter) << "OK";
    QTest::newRow("space") << false << int(Qt::Key_Space) << "OK";
    QTest::newRow("escape") << false << int(Qt::Key_Escape) << "OK";
    QTest::newRow("return-from-the-text")
        << true << int(Qt::Key_Return) << "resultText";
    QTest::newRow("escape-from-the-text")
        << true << int(Qt::Key_Escape) << "resultText";
  }

  void resultBoxClosesByKey() {
    QFETCH(bool, fromText);
    QFETCH(int, key);
    QFETCH(QString, focus);
    Form1 form;
    show(form);
    QString focused;
    BoxWatcher box([&focused, fromText, key](QDialog* dialog) {
      select(dialog, fromText ? Selection::TextFocused : Selection::None);
      QWidget* widget = dialog->focusWidget();
      focused = widget == ok_button(dialog) ? ok_button(dialog)->text()
                                            : widget->objectName();
      QTest::keyClick(widget, Qt::Key(key));
    });
    calculate(form, workedExample());
    QTRY_VERIFY(box.seen);
    QCOMPARE(focused, focus);
    QVERIFY(box.closedByAnswer);
    QVERIFY(form.isVisible());
    QCOMPARE(form.focusWidget(), form.control("Command1"));
  }

  void errorLeavesEverythingAsItWas_data() {
    QTest::addColumn<QStringList>("fields");  // D, V, P, S
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("reportStart");
    QTest::addColumn<QString>("reportEnd");
    QTest::newRow("start-up-zeros")
        << QStringList{"0", "0", "0", "0"} << "Command1"
        << "Erreur d'exécution '6' :\n\nDépassement de capacité"
        << "Le débit n'a pas pu être calculé : le dosage de l'ampoule et la "
           "posologie horaire valent 0.\nVérifiez « Dosage de l'ampoule » et "
           "« Posologie horaire ».";
    QTest::newRow("dose-zero")
        << QStringList{"0", "10", "20", "50"} << "txtPoso"
        << "Erreur d'exécution '11' :\n\nDivision par zéro"
        << "Le débit n'a pas pu être calculé : le dosage de l'ampoule vaut "
           "0.\nVérifiez « Dosage de l'ampoule ».";
    QTest::newRow("letters")
        << QStringList{"500", "10", "20", "cinquante"} << "txtVS"
        << "Erreur d'exécution '13' :\n\nIncompatibilité de type"
        << "Volume seringue (cc) : « cinquante » n'est pas un nombre.";
    QTest::newRow("hundred-thousand-digits")
        << QStringList{"500", "10", "20", QString(100000, '9')} << "txtVS"
        << "Erreur d'exécution '6' :\n\nDépassement de capacité"
        << "… » est un nombre trop grand.";
    QTest::newRow("empty") << QStringList{"500", "", "20", "50"} << "txtDosage"
                           << "Erreur d'exécution '13' :"
                           << "Volume de l'ampoule : le champ est vide.";
  }

  void errorLeavesEverythingAsItWas() {
    QFETCH(QStringList, fields);
    QFETCH(QString, focus);
    QFETCH(QString, reportStart);
    QFETCH(QString, reportEnd);
    Form1 form;
    show(form);
    typeFields(form, fields[0], fields[1], fields[2], fields[3]);
    form.control(focus.toStdString())->setFocus();
    BoxWatcher box;
    qobject_cast<QPushButton*>(form.control("Command1"))->click();
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.objectName, QStringLiteral("errorReport"));
    QCOMPARE(box.title, QStringLiteral("Aide à la seringue électrique"));
    QVERIFY2(box.text.startsWith(reportStart), qPrintable(box.text));
    QVERIFY2(box.text.endsWith(QString(reportEnd)
                                   .replace("« ", "«\u00A0")
                                   .replace(" »", "\u00A0»")),
             qPrintable(box.text));
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.icon);
    QCOMPARE(box.format, Qt::PlainText);

    QVERIFY(form.isVisible());
    QCOMPARE(field(form, "txtDosage")->text(), fields[0]);
    QCOMPARE(field(form, "txtVolume")->text(), fields[1]);
    QCOMPARE(field(form, "txtPoso")->text(), fields[2]);
    QCOMPARE(field(form, "txtVS")->text(), fields[3]);
    QCOMPARE(form.focusWidget()->objectName(), focus);
  }

  // Run under a French locale, "2,5" is two and a half; under an English
  // one, it is no number at all, never 25.
  void typedCommaFollowsTheSystemLocale() {
    const bool commaDecimal = QLocale::system().decimalPoint() == ",";
    Form1 form;
    show(form);
    typeFields(form, "2,5", "10", "0,5", "50");
    BoxWatcher box;
    qobject_cast<QPushButton*>(form.control("Command1"))->click();
    QTRY_VERIFY(box.seen);
    if (commaDecimal) {
      QCOMPARE(box.objectName, QStringLiteral("resultBox"));
      QVERIFY2(box.text.contains("Dose ampoule(s): 2.5 mg\n"),
               qPrintable(box.text));
      QVERIFY2(box.text.contains("Débit =  10ml/h"), qPrintable(box.text));
    } else {
      QCOMPARE(box.objectName, QStringLiteral("errorReport"));
      QVERIFY2(box.text.contains(
                   "Le séparateur décimal attendu est «\u00A0.\u00A0»."),
               qPrintable(box.text));
    }
  }

  void separatorsOfLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<uint>("decimal");
    QTest::addColumn<uint>("grouping");
    QTest::newRow("french") << "fr_FR" << uint(U',') << uint(U'\u202F');
    QTest::newRow("english") << "en_US" << uint(U'.') << uint(U',');
    QTest::newRow("german") << "de_DE" << uint(U',') << uint(U'.');
    QTest::newRow("swiss-german") << "de_CH" << uint(U'.') << uint(U'\u2019');
  }

  void separatorsOfLocale() {
    QFETCH(QString, locale);
    QFETCH(uint, decimal);
    QFETCH(uint, grouping);
    const auto separators = seringue::shell::separators_of(QLocale(locale));
    QCOMPARE(uint(separators.decimal), decimal);
    QCOMPARE(uint(separators.grouping), grouping);
  }

  // Both ways out end the application's own event loop with status 0; a
  // watchdog ends it with 99 should neither work.
  void endingTheProgram_data() {
    QTest::addColumn<bool>("byArret");
    QTest::newRow("arret-with-a-non-number-typed") << true;
    QTest::newRow("closing-the-window") << false;
  }

  void endingTheProgram() {
    QFETCH(bool, byArret);
    Form1 form;
    show(form);
    type(form, "txtDosage", "pas un nombre");
    QTimer::singleShot(0, &form, [&form, byArret] {
      if (byArret) {
        qobject_cast<QPushButton*>(form.control("Command2"))->click();
      } else {
        form.close();
      }
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    QCOMPARE(QApplication::exec(), 0);
  }
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
