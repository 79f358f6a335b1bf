// The yardstick for seringue's start-up: a bare Qt 6 window holding the same
// kinds and number of widgets (labels, one of them bold as the program's
// title, text fields, buttons, a group box, a picture) and, as the program,
// a window icon in three sizes, laid out by hand, with nothing of the
// program behind it.
#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace {

QIcon plain_icon() {
  QIcon icon;
  for (const int size : {48, 32, 16}) {
    QPixmap square(size, size);
    square.fill(Qt::darkGreen);
    icon.addPixmap(square);
  }
  return icon;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("minimal"));
  window.setWindowIcon(plain_icon());
  window.resize(312, 213);

  auto* group = new QGroupBox(QStringLiteral("Group"), &window);
  group->setGeometry(8, 40, 297, 65);
  (new QLabel(QStringLiteral("Inside the group"), group))
      ->setGeometry(8, 16, 281, 41);
  QPixmap pixel(95, 40);
  pixel.fill(Qt::darkGreen);
  auto* picture = new QLabel(&window);
  picture->setPixmap(pixel);
  picture->setGeometry(216, 0, 95, 40);
  for (int i = 0; i < 12; ++i) {
    auto* label = new QLabel(QStringLiteral("Label %1").arg(i), &window);
    label->setGeometry(16 + (i % 3) * 100, 112 + (i / 3) * 24, 90, 17);
    if (i == 0) {
      QFont bold = label->font();
      bold.setBold(true);
      label->setFont(bold);
    }
  }
  for (int i = 0; i < 4; ++i) {
    (new QLineEdit(QStringLiteral("0"), &window))
        ->setGeometry(128, 112 + i * 24, 57, 19);
  }
  (new QPushButton(QStringLiteral("One"), &window))
      ->setGeometry(256, 136, 49, 33);
  (new QPushButton(QStringLiteral("Two"), &window))
      ->setGeometry(256, 176, 49, 33);

  window.show();
  return QApplication::exec();
}
