// The report shown when the Calculer command stops on an error.
//
// In:  the CalcError and the separators the texts were read under.
// Out: a title (the program's name) and a text, lines joined with CR LF:
//        Erreur d'exécution '13' :
//        <blank line>
//        Incompatibilité de type
//        <blank line>
//        Volume seringue (cc) : « abc » n'est pas un nombre.
//      For a conversion error the last line names the field by its caption
//      and quotes the text as typed, on one line and visibly: control and
//      format characters and line separators are shown by stand-ins (the
//      control pictures "␍" "␊" "␀" for C0 and DEL, "[U+202E]" for the
//      others, "�" for bytes that are not UTF-8), and the quote is cut
//      after 40 characters, so a pasted page cannot flood the box. Where the
//      text would have read with the locale's decimal separator in place of a
//      '.' or ',', it says which one is expected.
//      For an arithmetic fault it says what could not be computed and why
//      ("le dosage de l'ampoule vaut 0."), then, on a line of its own, the
//      fields to check by their captions:
//        Vérifiez « Dosage de l'ampoule » et « Posologie horaire ».
//      The window shows the report and lets the nurse go on: nothing typed
//      is lost.
// Throws only std::bad_alloc.
#pragma once

#include <string>
#include <string_view>

#include "calc/calculer.h"

namespace seringue::calc {

inline constexpr std::string_view kProgramName =
    "Aide à la seringue électrique";

struct ErrorReport {
  std::string title;
  std::string text;
};

[[nodiscard]] ErrorReport error_report(const CalcError& error,
                                       runtime::Separators separators);

}  // namespace seringue::calc
