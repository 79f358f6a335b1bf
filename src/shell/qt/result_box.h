// The result box "Calcul de la PIV": the five lines of the Calculer
// command's result and OK alone, modal over Form1.
//
// Each line stays one line of the screen whatever the screen, the scale or
// the font: a dose or a volume split from its unit is easy to misread at the
// bedside. The box takes the width of its longest line; only a line wider
// than the screen makes a horizontal scroll bar appear. The text can be
// selected with the mouse or the keyboard, and Ctrl+C copies the selection,
// or the whole result when nothing is selected. Enter, Space and Esc close
// the box, as they close a message box.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QScrollArea;

namespace seringue::shell {

class ResultBox : public QDialog {
  Q_OBJECT

 public:
  // text: the result's lines, '\n' between them.
  ResultBox(const QString& text, QWidget* parent);

 private:
  void fitTextToScreen();
  [[nodiscard]] int roomOnScreen() const;

  QLabel* text_;
  QScrollArea* scroll_;
};

}  // namespace seringue::shell
