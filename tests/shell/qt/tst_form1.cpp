// Form1 on the offscreen platform: a real window with real widgets, driven
// by keys and clicks, checked by its properties.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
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
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "shell/form_layout.h"
#include "shell/form_model.h"
#include "shell/qt/form1.h"
#include "shell/qt/form_font.h"
#include "shell/qt/qt_text.h"
#include "shell/qt/qt_translations.h"

using seringue::calc::Field;
using seringue::shell::Box;
using seringue::shell::ControlKind;
using seringue::shell::Form1;
using seringue::shell::kFieldLengthLimit;
using seringue::shell::kForm1;
using seringue::shell::kForm1Controls;
using seringue::shell::kTabCycle;
using seringue::shell::Origin;
using seringue::shell::pixel_rect;
using seringue::shell::PixelRect;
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

// Where the diluent's volume starts in the result's third line, and the
// volume, the word a double click there selects.
qsizetype first_digit(const QString& line) {
  return line.indexOf(QRegularExpression(QStringLiteral("[0-9]")));
}

QString diluent_volume(const QString& line) {
  return line.mid(first_digit(line)).section(u' ', 0, 0);
}

enum class Selection {
  None,
  TextFocused,
  TwoLinesByKeyboard,
  FirstWordByMouse,
  WordByMouse
};

// Selects as the nurse would, with the keyboard from the OK button, or
// with a double click on the diluent's volume in the third line, or on the
// first word of a report.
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
    case Selection::FirstWordByMouse: {
      const QFontMetrics metrics(text->font());
      QTest::mouseDClick(
          text, Qt::LeftButton, Qt::NoModifier,
          QPoint(metrics.horizontalAdvance(u'A'), metrics.height() / 2));
      return;
    }
    case Selection::WordByMouse: {
      const QFontMetrics metrics(text->font());
      const QString third = text->text().section(u'\n', 2, 2);
      const QPoint onVolume(
          metrics.horizontalAdvance(third.left(first_digit(third) + 1)),
          2 * metrics.lineSpacing() + metrics.height() / 2);
      QTest::mouseDClick(text, Qt::LeftButton, Qt::NoModifier, onVolume);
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

// What the model gives for D, V, P, S typed (in the order of calc::Field)
// under the system's locale.
Box model_box(const QStringList& fields) {
  const auto text_of = [&fields](Field field) {
    return fields[static_cast<qsizetype>(field)].toStdString();
  };
  return seringue::shell::box_for_calculer(
      text_of, seringue::shell::separators_of(QLocale::system()));
}

// A box's text as a Qt label shows it: the model joins lines with CR LF.
QString shown_text(const Box& box) {
  return qt_text(box.text).replace(QStringLiteral("\r\n"),
                                   QStringLiteral("\n"));
}

QStringList shown_lines(const Box& box) { return shown_text(box).split(u'\n'); }

// The window's field for a calc::Field, found by the layout table.
QLineEdit* field_for(Form1& form, Field field) {
  for (const auto& entry : kForm1Controls) {
    if (entry.field == field)
      return qobject_cast<QLineEdit*>(form.control(entry.name));
  }
  return nullptr;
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

// How a field takes the focus: a click left or right of its text, a click
// whose hand shifts while the button is down, Tab, a screen reader.
enum class FocusBy { ClickLeft, ClickRight, ShakyClick, Tab, ScreenReader };

// A point of the field left of its text, in the frame's margin, or right of
// it, past its last glyph.
QPoint left_of_text(const QLineEdit* field) { return {2, field->height() / 2}; }

QPoint right_of_text(const QLineEdit* field) {
  return {field->width() - 4, field->height() / 2};
}

// From the focus on "Calculer", which Tab leaves for txtDosage.
void focus_dosage(QLineEdit* dosage, FocusBy how) {
  switch (how) {
    case FocusBy::ClickLeft:
      QTest::mouseClick(dosage, Qt::LeftButton, {}, left_of_text(dosage));
      return;
    case FocusBy::ClickRight:
      QTest::mouseClick(dosage, Qt::LeftButton, {}, right_of_text(dosage));
      return;
    case FocusBy::ShakyClick:
      QTest::mousePress(dosage, Qt::LeftButton, {}, left_of_text(dosage));
      QTest::mouseMove(dosage, left_of_text(dosage) + QPoint(1, 1));
      QTest::mouseRelease(dosage, Qt::LeftButton, {},
                          left_of_text(dosage) + QPoint(1, 1));
      return;
    case FocusBy::Tab:
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      return;
    case FocusBy::ScreenReader:
      QAccessible::queryAccessibleInterface(dosage)
          ->actionInterface()
          ->doAction(QAccessibleActionInterface::setFocusAction());
      return;
  }
}

// Every way text reaches a field: the paste keys, the context menu's Paste,
// a drop from another program, a key, an input method's commit, and a
// screen reader replacing the text, inserting into it or setting its value.
enum class Edit {
  CtrlV,
  ShiftInsert,
  ContextMenuPaste,
  Drop,
  Key,
  InputMethod,
  ScreenReaderReplaces,
  ScreenReaderInserts,
  ScreenReaderSetsValue
};

void paste_from_context_menu(QLineEdit* field) {
  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4),
                          field->mapToGlobal(QPoint(4, 4)));
  QApplication::sendEvent(field, &event);
  auto* menu = field->findChild<QMenu*>(QStringLiteral("qt_edit_menu"));
  const QString pasteKey =
      QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  const QList<QAction*> actions = menu->actions();
  QAction* paste = *std::find_if(
      actions.begin(), actions.end(), [&pasteKey](const QAction* action) {
        return action->text().section(u'\t', 1) == pasteKey;
      });
  menu->close();
  paste->trigger();
}

void drop(QLineEdit* field, const QString& text) {
  QMimeData data;
  data.setText(text);
  // Qt delivers a drop only where the drag has entered.
  QDragEnterEvent enter(right_of_text(field), Qt::CopyAction, &data,
                        Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &enter);
  QDropEvent event(right_of_text(field), Qt::CopyAction, &data, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(field, &event);
}

void commit_from_input_method(QLineEdit* field, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(field, &event);
}

// `inserted` goes in at the end of the field, where the caret is, or
// replaces its whole text when a screen reader sets it.
void make_edit(QLineEdit* field, Edit edit, const QString& inserted) {
  QAccessibleInterface* accessible =
      QAccessible::queryAccessibleInterface(field);
  switch (edit) {
    case Edit::CtrlV:
      QGuiApplication::clipboard()->setText(inserted);
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      return;
    case Edit::ShiftInsert:
      QGuiApplication::clipboard()->setText(inserted);
      QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
      return;
    case Edit::ContextMenuPaste:
      QGuiApplication::clipboard()->setText(inserted);
      paste_from_context_menu(field);
      return;
    case Edit::Drop:
      drop(field, inserted);
      return;
    case Edit::Key:
      QTest::keyClicks(field, inserted);
      return;
    case Edit::InputMethod:
      commit_from_input_method(field, inserted);
      return;
    case Edit::ScreenReaderReplaces:
      accessible->editableTextInterface()->replaceText(
          0, accessible->textInterface()->characterCount(), inserted);
      return;
    case Edit::ScreenReaderInserts:
      accessible->editableTextInterface()->insertText(
          accessible->textInterface()->characterCount(), inserted);
      return;
    case Edit::ScreenReaderSetsValue:
      accessible->setText(QAccessible::Value, inserted);
      return;
  }
}

// A long run of digits, as a pasted page would be.
QString digits(qsizetype count) { return QString(count, u'7'); }

}  // namespace

Q_DECLARE_METATYPE(Selection)
Q_DECLARE_METATYPE(FocusBy)
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Field)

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

  // The result box Calculer shows for the fields (D, V, P, S), measured as
  // it opens, then closed with OK; nothing if no box opened.
  static std::optional<ResultShown> resultShownFor(const QStringList& fields) {
    Form1 form;
    show(form);
    ResultShown shown;
    BoxWatcher box([&shown](QDialog* dialog) {
      shown = measure(dialog);
      press_ok(dialog);
    });
    calculate(form, fields);
    if (!QTest::qWaitFor([&box] { return box.seen; })) return std::nullopt;
    return shown;
  }

  // Once a report is answered, every field keeps what was typed (D, V, P,
  // S) and the field the report names has the focus, its text selected.
  static void verifyLeftForCorrection(Form1& form, const QStringList& fields,
                                      const Box& report) {
    QCOMPARE(field(form, "txtDosage")->text(), fields[0]);
    QCOMPARE(field(form, "txtVolume")->text(), fields[1]);
    QCOMPARE(field(form, "txtPoso")->text(), fields[2]);
    QCOMPARE(field(form, "txtVS")->text(), fields[3]);
    QLineEdit* corrected = field_for(form, *report.field_to_correct);
    QCOMPARE(form.focusWidget(), corrected);
    QCOMPARE(corrected->selectedText(), corrected->text());
  }

  // The box Calculer opened is the one the model answers for the fields:
  // the result box or the report, under the model's title, its text whole,
  // with OK alone and the report's icon.
  static void verifyShowsTheModelsBox(const BoxWatcher& box,
                                      const Box& expected) {
    QTRY_VERIFY(box.seen);
    const bool report = expected.kind == Box::Kind::ErrorReport;
    QCOMPARE(box.objectName, report ? QStringLiteral("errorReport")
                                    : QStringLiteral("resultBox"));
    QCOMPARE(box.title, qt_text(expected.title));
    QCOMPARE(box.text, shown_text(expected));
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(box.icon, report);
  }

  static QStringList workedExample() { return {"500", "10", "20", "50"}; }

  // A long result: 47.5 ml of diluent and a rate with all its digits.
  static QStringList longResult() {
    return {"3", QLocale::system().toString(2.5), "7", "50"};
  }

 private slots:
  // Qt's own texts in the user's language, as the program installs them.
  void initTestCase() { seringue::shell::install_qt_translations(); }

  void startUpState() {
    Form1 form;
    show(form);
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), qt_text(kForm1.title));
    QCOMPARE(form.size(), QSize(312, 213));
    for (const char* name : {"txtDosage", "txtVolume", "txtPoso", "txtVS"}) {
      QCOMPARE(field(form, name)->text(), qt_text(seringue::shell::kStartText));
    }
    QCOMPARE(QApplication::focusWidget(), form.control("Command1"));
    QVERIFY(form.control("Label1")->font().bold());
    QVERIFY(!form.control("Label2")->font().bold());
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(form.control("Label3")->parentWidget(), form.control("Frame1"));
  }

  // Each control where the model puts it at 96 dpi, in its container.
  void geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    for (const auto& entry : kForm1Controls) {
      const PixelRect rect = pixel_rect(entry, 96, Origin::Container);
      QTest::newRow(entry.name.data())
          << qt_text(entry.name)
          << QRect(rect.left, rect.top, rect.width, rect.height);
    }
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

  // The design's face where the system has it; otherwise, of the table's
  // fallbacks, the first the system has in which every caption fits; the
  // design's name, for the font matcher to replace, where none fits.
  void formFontIsTheFirstOfTheTablesFacesThatFits() {
    const QString design = qt_text(kForm1.font_family);
    QStringList fallbacks;
    for (const std::string_view family : kForm1.fallback_families) {
      fallbacks << qt_text(family);
    }
    const QStringList installed = QFontDatabase::families();
    const auto has = [&installed](const QString& face) {
      return installed.contains(face, Qt::CaseInsensitive);
    };
    const QString chosen = seringue::shell::form_font().family();
    if (has(design)) {
      QCOMPARE(chosen, design);
      return;
    }
    const qsizetype at = fallbacks.indexOf(chosen);
    QVERIFY2(at >= 0 || chosen == design,
             qPrintable(chosen + " is not the table's"));
    for (const QString& face : at >= 0 ? fallbacks.first(at) : fallbacks) {
      QFont font(face);
      font.setPointSizeF(kForm1.font_points);
      const bool every_caption_fits =
          std::all_of(std::begin(kForm1Controls), std::end(kForm1Controls),
                      [&font](const auto& entry) {
                        return seringue::shell::caption_fits(entry, font);
                      });
      QVERIFY2(!has(face) || !every_caption_fits,
               qPrintable(face + " comes before " + chosen));
    }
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

  // Tab and Shift+Tab go once round the model's tab cycle, back to where
  // the focus started.
  void tabCycle_data() {
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("order");
    QStringList forwards;
    for (const auto* stop : kTabCycle) forwards << qt_text(stop->name);
    forwards << forwards.front();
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
    const Box expected = model_box(workedExample());
    QCOMPARE(expected.kind, Box::Kind::Result);
    typeFields(form, "500", "10", "20", "50");
    form.control("Command1")->setFocus();
    BoxWatcher box;
    QTest::keyClick(form.control("Command1"), Qt::Key_Space);
    verifyShowsTheModelsBox(box, expected);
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
    QSignalSpy calculer(qobject_cast<QPushButton*>(form.control("Command1")),
                        &QPushButton::clicked);
    QSignalSpy arret(qobject_cast<QPushButton*>(form.control("Command2")),
                     &QPushButton::clicked);
    for (const char* name : {"Command1", "Command2", "txtDosage"}) {
      form.control(name)->setFocus();
      QTest::keyClick(form.control(name), Qt::Key_Return);
      QTest::keyClick(form.control(name), Qt::Key_Enter);
      QTest::keyClick(form.control(name), Qt::Key_Escape);
    }
    QTest::qWait(50);  // give a wrongly opened box the chance to show
    QVERIFY(!box.seen);
    QCOMPARE(calculer.count(), 0);
    QCOMPARE(arret.count(), 0);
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
        << workedExample() << 0 << shown_lines(model_box(workedExample()));
    QTest::newRow("long-result")
        << longResult() << 0 << shown_lines(model_box(longResult()));
    QTest::newRow("long-result-14pt")
        << longResult() << 14 << shown_lines(model_box(longResult()));
  }

  void resultBoxKeepsEveryLineWhole() {
    QFETCH(QStringList, fields);
    QFETCH(int, points);
    QFETCH(QStringList, lines);
    QFont font = QApplication::font();
    if (points > 0) font.setPointSize(points);
    const ApplicationFont applicationFont(font);
    const std::optional<ResultShown> shown = resultShownFor(fields);
    QVERIFY(shown.has_value());
    QCOMPARE(shown->lines, lines);
    QCOMPARE(shown->font.pointSize(), font.pointSize());
    QVERIFY(!shown->wraps);
    const QFontMetrics metrics(shown->font);
    for (const QString& line : lines) {
      QVERIFY2(metrics.horizontalAdvance(line) <= shown->textSize.width(),
               qPrintable(line));
    }
    QCOMPARE(qRound(double(shown->textSize.height()) / metrics.lineSpacing()),
             5);
    QVERIFY(shown->viewportSize.height() >= shown->textSize.height());
    QVERIFY(shown->scrollBar ||
            shown->viewportSize.width() >= shown->textSize.width());
    QVERIFY(shown->boxWidth <= shown->screenWidth);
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
    const std::optional<ResultShown> shown = resultShownFor(longResult());
    QVERIFY(shown.has_value());
    QCOMPARE(shown->scrollBar, scrollBar);
    QVERIFY(!shown->wraps);
    QVERIFY(shown->boxWidth <= shown->screenWidth);
    QVERIFY(shown->viewportSize.height() >= shown->textSize.height());
    if (!scrollBar)
      QCOMPARE(shown->viewportSize.width(), shown->textSize.width());
  }

  // Ctrl+C copies the whole result when nothing is selected, the selection
  // otherwise, with plain line breaks either way.
  void ctrlCCopiesTheResult_data() {
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<QString>("copied");
    const QStringList lines = shown_lines(model_box(workedExample()));
    QTest::newRow("nothing-selected") << Selection::None << lines.join('\n');
    QTest::newRow("text-focused-nothing-selected")
        << Selection::TextFocused << lines.join('\n');
    QTest::newRow("two-lines-selected-by-keyboard")
        << Selection::TwoLinesByKeyboard << lines[0] + '\n' + lines[1] + '\n';
    QTest::newRow("word-selected-by-mouse")
        << Selection::WordByMouse << diluent_volume(lines[2]);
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

  // Every field keeps its text; the report is the model's, whole; the
  // focus, wherever it was, goes to the field the model names, its text
  // selected.
  void errorLeavesEverythingAsItWas_data() {
    QTest::addColumn<QStringList>("fields");  // D, V, P, S
    QTest::addColumn<QString>("focus");       // before "Calculer" is clicked
    QTest::newRow("start-up-zeros")
        << QStringList{"0", "0", "0", "0"} << "Command1";
    QTest::newRow("dose-zero")
        << QStringList{"0", "10", "20", "50"} << "txtPoso";
    QTest::newRow("letters")
        << QStringList{"500", "10", "20", "cinquante"} << "txtVS";
    QTest::newRow("too-large-filling-the-field")
        << QStringList{"500", "10", "20",
                       QString(kFieldLengthLimit - 4, '9') + "E999"}
        << "txtVS";
    QTest::newRow("empty") << QStringList{"500", "", "20", "50"} << "txtDosage";
  }

  void errorLeavesEverythingAsItWas() {
    QFETCH(QStringList, fields);
    QFETCH(QString, focus);
    const Box expected = model_box(fields);
    QCOMPARE(expected.kind, Box::Kind::ErrorReport);
    QVERIFY(expected.field_to_correct.has_value());
    Form1 form;
    show(form);
    typeFields(form, fields[0], fields[1], fields[2], fields[3]);
    form.control(focus.toStdString())->setFocus();
    BoxWatcher box;
    qobject_cast<QPushButton*>(form.control("Command1"))->click();
    verifyShowsTheModelsBox(box, expected);
    QCOMPARE(box.format, Qt::PlainText);

    QVERIFY(form.isVisible());
    verifyLeftForCorrection(form, fields, expected);
  }

  // A report for any value Calculer cannot use shows the model's title and
  // text whole, and sends the focus to the field it names, its text
  // selected.
  void errorReportShowsTheModelsReport_data() {
    QTest::addColumn<QStringList>("fields");  // D, V, P, S
    QTest::addRow("letters") << QStringList{"abc", "10", "20", "50"};
    QTest::addRow("division-by-zero") << QStringList{"0", "10", "20", "50"};
    QTest::addRow("start-up-zeros") << QStringList{"0", "0", "0", "0"};
    QTest::addRow("ampoules-larger-than-the-syringe")
        << QStringList{"500", "60", "20", "50"};
    QTest::addRow("syringe-of-zero") << QStringList{"500", "10", "20", "0"};
    QTest::addRow("hourly-dose-of-zero") << QStringList{"500", "10", "0", "50"};
    QTest::addRow("minus-typed") << QStringList{"-500", "10", "20", "50"};
  }

  void errorReportShowsTheModelsReport() {
    QFETCH(QStringList, fields);
    const Box expected = model_box(fields);
    QCOMPARE(expected.kind, Box::Kind::ErrorReport);
    QVERIFY(expected.field_to_correct.has_value());
    Form1 form;
    show(form);
    typeFields(form, fields[0], fields[1], fields[2], fields[3]);
    form.control("Command1")->setFocus();
    BoxWatcher box;
    QTest::keyClick(form.control("Command1"), Qt::Key_Space);
    verifyShowsTheModelsBox(box, expected);
    QCOMPARE(box.modality, Qt::ApplicationModal);
    verifyLeftForCorrection(form, fields, expected);
  }

  // Ctrl+C copies a report as it copies a result: the whole text when
  // nothing is selected, the selection otherwise, with plain line breaks.
  // A refused edit's report is the same box.
  void ctrlCCopiesTheReport_data() {
    QTest::addColumn<QStringList>("fields");  // D, V, P, S; empty: a paste
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<bool>("firstWord");  // else the whole text
    const QStringList impossible{"500", "60", "20", "50"};
    QTest::addRow("nothing-selected") << impossible << Selection::None << false;
    QTest::addRow("text-focused-nothing-selected")
        << impossible << Selection::TextFocused << false;
    QTest::addRow("first-word-selected-by-mouse")
        << impossible << Selection::FirstWordByMouse << true;
    QTest::addRow("refused-paste") << QStringList{} << Selection::None << false;
  }

  void ctrlCCopiesTheReport() {
    QFETCH(QStringList, fields);
    QFETCH(Selection, selection);
    QFETCH(bool, firstWord);
    const qsizetype pasted = kFieldLengthLimit + 1;
    const std::optional<Box> expected =
        fields.isEmpty()
            ? seringue::shell::box_for_edit(Field::Dose, 1 + pasted)
            : model_box(fields);
    QVERIFY(expected.has_value());
    const QString whole = shown_text(*expected);
    Form1 form;
    show(form);
    BoxWatcher box([selection](QDialog* dialog) {
      select(dialog, selection);
      QTest::keyClick(dialog->focusWidget(), Qt::Key_C, Qt::ControlModifier);
      press_ok(dialog);
    });
    if (fields.isEmpty()) {
      make_edit(field(form, "txtDosage"), Edit::CtrlV, digits(pasted));
    } else {
      calculate(form, fields);
    }
    QTRY_VERIFY(box.seen);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             firstWord ? whole.section(u' ', 0, 0) : whole);
  }

  // The start "0" is selected whole however the field takes the focus, so
  // that the digit typed next replaces it; a number the nurse typed is
  // edited where she clicks.
  void startTextSelectedWholeOnFocus_data() {
    QTest::addColumn<QString>("before");  // in txtDosage
    QTest::addColumn<FocusBy>("how");
    QTest::addColumn<QString>("after");  // once "5" is typed
    QTest::addRow("click-left-of-the-zero") << "0" << FocusBy::ClickLeft << "5";
    QTest::addRow("click-right-of-the-zero")
        << "0" << FocusBy::ClickRight << "5";
    QTest::addRow("click-shifting-a-pixel")
        << "0" << FocusBy::ShakyClick << "5";
    QTest::addRow("tab-into-the-zero") << "0" << FocusBy::Tab << "5";
    QTest::addRow("screen-reader-focus-on-the-zero")
        << "0" << FocusBy::ScreenReader << "5";
    QTest::addRow("click-right-of-a-typed-number")
        << "12" << FocusBy::ClickRight << "125";
    QTest::addRow("click-left-of-a-typed-number")
        << "12" << FocusBy::ClickLeft << "512";
  }

  void startTextSelectedWholeOnFocus() {
    QFETCH(QString, before);
    QFETCH(FocusBy, how);
    QFETCH(QString, after);
    Form1 form;
    show(form);
    QLineEdit* dosage = field(form, "txtDosage");
    if (before != dosage->text()) type(form, "txtDosage", before);
    form.control("Command1")->setFocus();
    focus_dosage(dosage, how);
    QCOMPARE(QApplication::focusWidget(), dosage);
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QCOMPARE(dosage->text(), after);
  }

  // Each field speaks its caption as its name, as the widget's accessible
  // name and through the accessibility interface alike, and its unit as its
  // description.
  void fieldsSpeakCaptionAndUnit_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Field>("field");
    QTest::addRow("dosage") << "txtDosage" << Field::Dose;
    QTest::addRow("volume") << "txtVolume" << Field::AmpouleVolume;
    QTest::addRow("poso") << "txtPoso" << Field::HourlyDose;
    QTest::addRow("syringe") << "txtVS" << Field::SyringeVolume;
  }

  void fieldsSpeakCaptionAndUnit() {
    QFETCH(QString, name);
    QFETCH(Field, field);
    const QString caption = qt_text(seringue::calc::field_caption(field));
    Form1 form;
    QWidget* widget = form.control(name.toStdString());
    QCOMPARE(widget->accessibleName(), caption);
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(accessible->text(QAccessible::Name), caption);
    QCOMPARE(accessible->text(QAccessible::Description),
             qt_text(seringue::shell::accessible_description(field)));
  }

  // An edit that would leave a field longer than it takes is refused whole,
  // at once even for a pasted page: the field keeps its text, the model's
  // report shows, and the focus then comes back to the field, selected.
  void overlongEditIsRefusedWhole_data() {
    QTest::addColumn<QString>("before");  // in txtDosage
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<qsizetype>("length");  // the edit would leave
    const QString full(kFieldLengthLimit, u'1');
    QTest::addRow("ctrl-v-1-mb")
        << "12" << Edit::CtrlV << digits(1'000'000) << qsizetype(1'000'002);
    QTest::addRow("ctrl-v-10-mb")
        << "12" << Edit::CtrlV << digits(10'000'000) << qsizetype(10'000'002);
    QTest::addRow("shift-insert-10-mb")
        << "12" << Edit::ShiftInsert << digits(10'000'000)
        << qsizetype(10'000'002);
    QTest::addRow("context-menu-paste-10-mb")
        << "12" << Edit::ContextMenuPaste << digits(10'000'000)
        << qsizetype(10'000'002);
    QTest::addRow("drop-10-mb")
        << "12" << Edit::Drop << digits(10'000'000) << qsizetype(10'000'002);
    QTest::addRow("ctrl-v-one-past-the-limit")
        << "12" << Edit::CtrlV << digits(kFieldLengthLimit - 1)
        << qsizetype(kFieldLengthLimit + 1);
    QTest::addRow("key-one-past-the-limit")
        << full << Edit::Key << "5" << qsizetype(kFieldLengthLimit + 1);
    QTest::addRow("input-method-1-mb")
        << "12" << Edit::InputMethod << digits(1'000'000)
        << qsizetype(1'000'002);
    QTest::addRow("screen-reader-sets-the-value-to-10-mb")
        << "12" << Edit::ScreenReaderSetsValue << digits(10'000'000)
        << qsizetype(10'000'000);
    QTest::addRow("screen-reader-replaces-the-text-with-1-mb")
        << "12" << Edit::ScreenReaderReplaces << digits(1'000'000)
        << qsizetype(1'000'000);
    QTest::addRow("screen-reader-inserts-one-past-the-limit")
        << full << Edit::ScreenReaderInserts << "5"
        << qsizetype(kFieldLengthLimit + 1);
  }

  void overlongEditIsRefusedWhole() {
    QFETCH(QString, before);
    QFETCH(Edit, edit);
    QFETCH(QString, inserted);
    QFETCH(qsizetype, length);
    const std::optional<Box> expected = seringue::shell::box_for_edit(
        Field::Dose, static_cast<std::size_t>(length));
    QVERIFY(expected.has_value());
    Form1 form;
    show(form);
    QLineEdit* dosage = field(form, "txtDosage");
    type(form, "txtDosage", before);
    form.control("Command1")->setFocus();
    BoxWatcher box;
    QElapsedTimer timer;
    timer.start();
    make_edit(dosage, edit, inserted);
    QCOMPARE(dosage->text(), before);
    QTRY_VERIFY(box.seen);
    // Told, not held to a bound: a loaded machine must not fail a sound
    // window.
    qInfo("report shown after %lld ms",
          static_cast<long long>(timer.elapsed()));
    QCOMPARE(dosage->text(), before);
    QCOMPARE(box.objectName, QStringLiteral("errorReport"));
    QCOMPARE(box.title, qt_text(expected->title));
    QCOMPARE(box.text, shown_text(*expected));
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(form.focusWidget(), dosage);
    QCOMPARE(dosage->selectedText(), before);
  }

  // Up to the limit, every edit is kept and shows no report.
  void editUpToTheLimitIsKept_data() {
    QTest::addColumn<QString>("before");  // in txtDosage
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("inserted");
    const QString allButOne(kFieldLengthLimit - 1, u'1');
    QTest::addRow("ctrl-v")
        << "12" << Edit::CtrlV << digits(kFieldLengthLimit - 2);
    QTest::addRow("context-menu-paste")
        << "12" << Edit::ContextMenuPaste << digits(kFieldLengthLimit - 2);
    QTest::addRow("drop") << "12" << Edit::Drop
                          << digits(kFieldLengthLimit - 2);
    QTest::addRow("key") << allButOne << Edit::Key << "5";
    QTest::addRow("input-method") << allButOne << Edit::InputMethod << "5";
    QTest::addRow("screen-reader-replaces")
        << "12" << Edit::ScreenReaderReplaces << digits(kFieldLengthLimit);
  }

  void editUpToTheLimitIsKept() {
    QFETCH(QString, before);
    QFETCH(Edit, edit);
    QFETCH(QString, inserted);
    const bool replaces = edit == Edit::ScreenReaderReplaces;
    Form1 form;
    show(form);
    QLineEdit* dosage = field(form, "txtDosage");
    type(form, "txtDosage", before);
    BoxWatcher box;
    make_edit(dosage, edit, inserted);
    QTest::qWait(50);  // give a wrongly queued report the chance to show
    QVERIFY(!box.seen);
    QCOMPARE(dosage->text(), replaces ? inserted : before + inserted);
    QCOMPARE(dosage->text().size(), qsizetype(kFieldLengthLimit));
  }

  // Run under a French locale, "2,5" is two and a half; under an English
  // one, it is no number at all, never 25: the window reads the fields
  // under the system's separators, as the model is given them.
  void typedCommaFollowsTheSystemLocale() {
    const bool commaDecimal = QLocale::system().decimalPoint() == ",";
    const QStringList fields{"2,5", "10", "0,5", "50"};
    const Box expected = model_box(fields);
    QCOMPARE(expected.kind,
             commaDecimal ? Box::Kind::Result : Box::Kind::ErrorReport);
    Form1 form;
    show(form);
    typeFields(form, fields[0], fields[1], fields[2], fields[3]);
    BoxWatcher box;
    qobject_cast<QPushButton*>(form.control("Command1"))->click();
    verifyShowsTheModelsBox(box, expected);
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
