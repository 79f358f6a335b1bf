/*
 * Picks an error's French wording by switch; the returned views point at string literals, so they
 * never dangle.
 */
#include "runtime/error_kind.h"

namespace seringue::runtime {

std::string_view error_text(ErrorKind kind) noexcept {
  switch (kind) {
    case ErrorKind::TypeMismatch:
      return "Incompatibilité de type";
    case ErrorKind::Overflow:
      return "Dépassement de capacité";
    case ErrorKind::DivisionByZero:
      return "Division par zéro";
    case ErrorKind::InvalidArgument:
      return "Argument ou appel de procédure incorrect";
  }
  // Reached only by a value cast from outside the four enumerators.
  return "Erreur inconnue";
}

}  // namespace seringue::runtime
