#include "shell/qt/result_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "calc/calculer.h"
#include "shell/qt/copy_shortcut.h"
#include "shell/qt/qt_text.h"

namespace seringue::shell {
namespace {

QLabel* make_text(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QStringLiteral("resultText"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                 Qt::TextSelectableByKeyboard);
  // Qt lets a click give a selectable label the focus; Tab reaches it too,
  // so that the keyboard alone can select.
  label->setFocusPolicy(Qt::StrongFocus);
  // The keyboard's cursor starts where reading starts, not after the last
  // line.
  label->setSelection(0, 0);
  // A screen reader announces the result itself as the text's name.
  label->setAccessibleName(text);
  return label;
}

QScrollArea* make_scroll_area(QLabel* text, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  // Tab goes from OK to the text itself, as in a message box.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(text);
  return scroll;
}

QDialogButtonBox* make_buttons(QDialog* box) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box);
  buttons->setCenterButtons(
      box->style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr,
                              box) != 0);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setDefault(true);
  ok->setFocus(Qt::OtherFocusReason);
  QObject::connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
  return buttons;
}

}  // namespace

ResultBox::ResultBox(const QString& text, QWidget* parent)
    : QDialog(parent),
      text_(make_text(text, this)),
      scroll_(make_scroll_area(text_, this)) {
  setObjectName(QStringLiteral("resultBox"));
  setWindowTitle(qt_text(calc::kResultTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll_);
  layout->addWidget(make_buttons(this));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  copy_on_ctrl_c(this, text_);
  // Measured in the font and style the box is drawn with.
  ensurePolished();
  fitTextToScreen();
}

// The scroll area takes the text's whole size, or the screen's width with
// room below for the scroll bar when the longest line is wider.
void ResultBox::fitTextToScreen() {
  const QSize whole = text_->sizeHint();
  text_->resize(whole);
  const int room = roomOnScreen();
  const int bar = whole.width() > room
                      ? scroll_->horizontalScrollBar()->sizeHint().height()
                      : 0;
  scroll_->setFixedSize(std::min(whole.width(), room), whole.height() + bar);
}

// The screen's available width less the box's margins and the window frame,
// taken from Form1's, which the same window manager draws.
int ResultBox::roomOnScreen() const {
  const QWidget* form = parentWidget() != nullptr ? parentWidget() : this;
  const int frame = form->frameGeometry().width() - form->width();
  const QMargins margins = layout()->contentsMargins();
  return form->screen()->availableGeometry().width() - frame - margins.left() -
         margins.right();
}

}  // namespace seringue::shell
