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
//      after 40 characters, so a pasted page cannot flood the box. Where a
//      '.' or ',' that is not the locale's decimal separator makes the text
//      no number, it writes out what the text means in the other convention,
//      in the locale's own form, and both readings where there are two
//      (under English, "2,500": 2500 or 2.5), so that no hint leads to a
//      value a thousand times the one meant.
//      For an arithmetic fault it says what could not be computed and why
//      ("le dosage de l'ampoule vaut 0."), then, on a line of its own, the
//      fields to check by their captions:
//        Vérifiez « Dosage de l'ampoule » et « Posologie horaire ».
//      For values that no syringe can be (InvalidArgument), it says so with
//      no error number, then gives two lines to each rule broken, as an
//      arithmetic fault has: what is impossible, with the values as typed,
//      and the fields to check:
//        Aucune seringue ne peut être préparée avec ces valeurs :
//        <blank line>
//        Les ampoules (60 ml) ne tiennent pas dans la seringue (50 ml).
//        Vérifiez « Volume seringue (cc) » et « Volume de l'ampoule ».
//      `field_to_correct` is the first field the
//      report names: where the window puts the nurse once she has read it.
//      The window shows the report and lets the nurse go on: nothing typed
//      is lost.
// Throws only std::bad_alloc.
#pragma once

#include <string>

#include "calc/calculer.h"

namespace seringue::calc {

struct ErrorReport {
  std::string title;
  std::string text;
  Field field_to_correct;
};

[[nodiscard]] ErrorReport error_report(const CalcError& error,
                                       runtime::Separators separators);

}  // namespace seringue::calc
