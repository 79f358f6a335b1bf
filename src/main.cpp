// seringue: starts Form1 and runs the event loop until "Arrêt" or the
// window's closing ends it.
#include <QApplication>

#include "shell/qt/artwork.h"
#include "shell/qt/form1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("seringue"));
  QApplication::setApplicationVersion(QStringLiteral(SERINGUE_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("example.seringue.calcul"));
  QApplication::setWindowIcon(seringue::shell::program_icon());

  seringue::shell::Form1 form;
  form.show();
  return QApplication::exec();
}
