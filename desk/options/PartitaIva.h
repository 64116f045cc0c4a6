#pragma once

#include <QString>

namespace desk::options {

// The Italian VAT number (partita IVA) of the agency, OPZIONI.AZ_PIVA: eleven digits whose last
// one is the check digit of the first ten.
class PartitaIva {
public:
    static constexpr int kLength = 11;

    // True for exactly eleven digits whose check digit matches: the digits at the odd
    // positions 1 to 9 count as they are, those at the even positions 2 to 10 are doubled and
    // the two digits of the product added (7 counts 1 + 4); the check digit is
    // (10 - sum mod 10) mod 10. Eleven zeros pass that sum but are no one's number: refused.
    static bool isValid(const QString &text);

    // The text with "0" in front up to eleven characters (a number typed without its leading
    // zero); longer text is returned as it is.
    static QString padded(const QString &text);
};

} // namespace desk::options
