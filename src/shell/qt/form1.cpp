#include "shell/qt/form1.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "shell/form_model.h"
#include "shell/qt/artwork.h"
#include "shell/qt/error_report_box.h"
#include "shell/qt/form_font.h"
#include "shell/qt/greyed_text.h"
#include "shell/qt/qt_text.h"
#include "shell/qt/result_box.h"
#include "shell/qt/text_field.h"

namespace seringue::shell {
namespace {

// The toolkit draws its own line breaks; the command's texts carry CR LF.
QString box_text(const std::string& text) {
  return qt_text(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

Qt::Alignment label_alignment(const Control& entry) {
  const Qt::Alignment horizontal =
      entry.alignment == Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
  return horizontal | Qt::AlignTop;
}

QLabel* make_label(const Control& entry, QWidget* parent) {
  auto* label = new QLabel(qt_text(entry.text), parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(label_alignment(entry));
  label->setWordWrap(true);
  // A label on the window hides what an earlier row draws under it, as the
  // design's opaque labels do. Inside the frame it lets the frame show
  // through: Qt's Fusion style, among others, runs the frame's top line
  // below the title, not through it as the design's frame does, and so
  // across the label's top rows.
  label->setAutoFillBackground(entry.container.empty());
  label->setFocusPolicy(Qt::NoFocus);
  if (entry.greyed) {
    QPalette palette = label->palette();
    const QColor grey = greyed_text_colour(palette);
    palette.setColor(QPalette::Active, QPalette::WindowText, grey);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, grey);
    label->setPalette(palette);
  }
  return label;
}

QLabel* make_picture(QWidget* parent) {
  auto* picture = new QLabel(parent);
  picture->setPixmap(decorative_picture());
  picture->setScaledContents(true);
  picture->setFocusPolicy(Qt::NoFocus);
  return picture;
}

}  // namespace

runtime::Separators separators_of(const QLocale& locale) {
  return separators_of(locale.decimalPoint().toStdString(),
                       locale.groupSeparator().toStdString());
}

Form1::Form1(QWidget* parent) : QWidget(parent) {
  setObjectName(qt_text(kForm1.name));
  setWindowTitle(qt_text(kForm1.title));
  setWindowIcon(program_icon());
  setFont(form_font());
  resize(qt_rect(client_area(kLayoutDpi)).size());
  createControls();
  orderTabStops();
  wireBehaviour();
}

QWidget* Form1::control(std::string_view name) const {
  const auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : found->second;
}

void Form1::createControls() {
  for (const Control& entry : kForm1Controls) {
    QWidget* widget = createControl(entry);
    widget->setObjectName(qt_text(entry.name));
    widget->setFont(control_font(entry, font()));
    widget->setGeometry(layout_rect(entry));
    controls_.emplace(entry.name, widget);
  }
}

QWidget* Form1::createControl(const Control& entry) {
  QWidget* parent = entry.container.empty() ? this : control(entry.container);
  switch (entry.kind) {
    case ControlKind::Label:
      return make_label(entry, parent);
    case ControlKind::TextField: {
      auto* field =
          new TextField(entry.field.value(), qt_text(entry.text), parent);
      fields_.emplace(*entry.field, field);
      connect(field, &TextField::editRefused, this, &Form1::showLater);
      return field;
    }
    case ControlKind::Button:
      // On a window that is no dialog, neither button answers Enter or Esc:
      // a stray key must not calculate.
      return new QPushButton(qt_text(entry.text), parent);
    case ControlKind::GroupBox:
      return new QGroupBox(qt_text(entry.text), parent);
    case ControlKind::Picture:
      return make_picture(parent);
  }
  return nullptr;
}

void Form1::orderTabStops() {
  for (std::size_t i = 1; i < kTabCycle.size(); ++i) {
    setTabOrder(control(kTabCycle[i - 1]->name), control(kTabCycle[i]->name));
  }
  control(kTabCycle.front()->name)->setFocus(Qt::OtherFocusReason);
}

void Form1::wireBehaviour() {
  for (const Control& entry : kForm1Controls) {
    auto* button = qobject_cast<QPushButton*>(control(entry.name));
    if (entry.role == Role::Calculate) {
      connect(button, &QPushButton::clicked, this, &Form1::calculerClicked);
    } else if (entry.role == Role::Quit) {
      connect(button, &QPushButton::clicked, this, &Form1::arretClicked);
    }
  }
}

// The nurse works the window from the keyboard from the first key (Space
// presses "Calculer"), so the styles draw the focus frame from the start, not
// only once Tab has been pressed. Qt clears the attribute each time the
// window is shown, hence here.
void Form1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  setAttribute(Qt::WA_KeyboardFocusChange);
}

void Form1::calculerClicked() {
  const auto text_of = [this](calc::Field field) {
    return fields_.at(field)->text().toStdString();
  };
  showBox(box_for_calculer(text_of, separators_of(QLocale::system())));
}

void Form1::arretClicked() { QCoreApplication::exit(0); }

// Both boxes are modal over the window; when one closes, Qt gives the focus
// back to the control that had it.
void Form1::showBox(const Box& box) {
  if (box.kind == Box::Kind::Result) {
    ResultBox(box_text(box.text), this).exec();
    return;
  }
  ErrorReportBox(qt_text(box.title), box_text(box.text), this).exec();
  if (box.field_to_correct) focusToCorrect(*box.field_to_correct);
}

// A field refuses an edit in the middle of Qt's handling of it: the report
// waits until Qt is done.
void Form1::showLater(const Box& box) {
  QMetaObject::invokeMethod(
      this, [this, box] { showBox(box); }, Qt::QueuedConnection);
}

void Form1::focusToCorrect(calc::Field field) {
  TextField* edit = fields_.at(field);
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

}  // namespace seringue::shell
