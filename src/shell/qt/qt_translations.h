// Qt's own texts in the user's language: the menu of a text field (Annuler,
// Copier, Coller…) and the standard buttons of Qt's boxes.
#pragma once

namespace seringue::shell {

// Installs Qt's translations for the system locale in the running
// application, which owns them. Where none is installed for that language,
// Qt's texts stay in English.
void install_qt_translations();

}  // namespace seringue::shell
