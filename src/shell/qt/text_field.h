// A text field of Form1 (D, V, P or S), a line edit that keeps two rules.
//
// The start "0" is selected whole whenever the field takes the focus: by
// Tab, by a click anywhere in it, by a screen reader. The first digit typed
// then replaces it; a caret left before or after it would turn a 5 into 50
// or 05.
//
// An edit that would leave the field longer than it takes (typing, a paste,
// a drop, an input method, a screen reader) is refused whole: the field
// keeps its text as it was, never cut short, and editRefused() carries the
// report to show. A paste or a drop is measured before Qt inserts it: once
// inserted, a pasted page costs Qt an undo entry per character, hundreds of
// megabytes that it keeps for the life of the field, even though the edit
// is then undone.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

#include "calc/fields.h"
#include "shell/form_model.h"

namespace seringue::shell {

class TextField : public QLineEdit {
  Q_OBJECT

 public:
  TextField(calc::Field field, const QString& text, QWidget* parent);

  // Whether an edit leaving the field `length` UTF-16 code units long is
  // refused; if so, editRefused() has been emitted.
  bool refuses(qsizetype length);

 signals:
  void editRefused(const seringue::shell::Box& report);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void selectWholeDuringClick();
  void pasteMeasured();
  bool refusesPaste(QClipboard::Mode mode, qsizetype replaced);
  void keepOrRestore(const QString& text);

  calc::Field field_;
  QString kept_;
  bool clickTakesFocus_ = false;
};

}  // namespace seringue::shell
