#include "shell/qt/text_field.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QValidator>
#include <limits>
#include <optional>

#include "shell/qt/qt_text.h"

namespace seringue::shell {
namespace {

// Qt checks every edit it makes with the field's validator, and undoes one
// the validator finds invalid: a text longer than the field takes.
class LengthLimit : public QValidator {
 public:
  explicit LengthLimit(TextField* field) : QValidator(field), field_(field) {}

  State validate(QString& input, int& /*position*/) const override {
    return field_->refuses(input.size()) ? Invalid : Acceptable;
  }

 private:
  TextField* field_;
};

// Qt pastes the X11 selection on Ctrl+Shift+Insert, the clipboard on the
// other paste keys.
QClipboard::Mode paste_mode(const QKeyEvent* event) {
  const bool selection =
      event->key() == Qt::Key_Insert &&
      event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
  return selection ? QClipboard::Selection : QClipboard::Clipboard;
}

}  // namespace

TextField::TextField(calc::Field field, const QString& text, QWidget* parent)
    : QLineEdit(text, parent), field_(field), kept_(text) {
  setAccessibleName(qt_text(calc::field_caption(field)));
  setAccessibleDescription(qt_text(accessible_description(field)));
  // Qt's own limit would cut a paste short without a word; the field's
  // limit refuses it whole, and the report gives its length.
  setMaxLength(std::numeric_limits<int>::max());
  setValidator(new LengthLimit(this));
  connect(this, &QLineEdit::textChanged, this, &TextField::keepOrRestore);
}

bool TextField::refuses(qsizetype length) {
  const std::optional<Box> report =
      box_for_edit(field_, static_cast<std::size_t>(length));
  if (report) emit editRefused(*report);
  return report.has_value();
}

// A click selects once Qt has placed the caret where it fell, so that the
// press never starts dragging a selection it did not make.
void TextField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (!selects_whole_on_focus(text().toStdString())) return;
  clickTakesFocus_ = event->reason() == Qt::MouseFocusReason;
  if (!clickTakesFocus_) selectAll();
}

void TextField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  clickTakesFocus_ = false;
}

void TextField::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  selectWholeDuringClick();
}

void TextField::mouseMoveEvent(QMouseEvent* event) {
  QLineEdit::mouseMoveEvent(event);
  selectWholeDuringClick();
}

// On X11 the middle button pastes the selection.
void TextField::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton &&
      QGuiApplication::clipboard()->supportsSelection() &&
      refusesPaste(QClipboard::Selection, 0)) {
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
  selectWholeDuringClick();
  clickTakesFocus_ = false;
}

// The hand that clicks may shift a pixel while the button is down: the
// whole start text stays selected until the button is released.
void TextField::selectWholeDuringClick() {
  if (clickTakesFocus_) selectAll();
}

void TextField::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) &&
      refusesPaste(paste_mode(event), selectedText().size())) {
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// The menu's Paste is measured first, as the paste keys are. Qt names none
// of the menu's actions: Paste is the one wired to paste(), by name in some
// versions of Qt, by member function in others.
void TextField::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
        disconnect(action, &QAction::triggered, this, &QLineEdit::paste))
      connect(action, &QAction::triggered, this, &TextField::pasteMeasured);
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TextField::pasteMeasured() {
  if (!refusesPaste(QClipboard::Clipboard, selectedText().size())) paste();
}

// Text dropped from elsewhere goes in where it falls, replacing nothing.
void TextField::dropEvent(QDropEvent* event) {
  if (event->source() != this &&
      refuses(text().size() + event->mimeData()->text().size())) {
    event->ignore();
    return;
  }
  QLineEdit::dropEvent(event);
}

// A paste replaces the selection, `replaced` code units long.
bool TextField::refusesPaste(QClipboard::Mode mode, qsizetype replaced) {
  const QString pasted = QGuiApplication::clipboard()->text(mode);
  return refuses(text().size() - replaced + pasted.size());
}

// Qt checks a text set whole too, as a screen reader sets one, and the
// validator has reported it, but Qt keeps it: the field puts back the text
// it held.
void TextField::keepOrRestore(const QString& text) {
  if (box_for_edit(field_, static_cast<std::size_t>(text.size()))) {
    setText(kept_);
  } else {
    kept_ = text;
  }
}

}  // namespace seringue::shell
