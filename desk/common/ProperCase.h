#pragma once

#include <QString>

namespace desk::common {

// Proper case for names and street addresses typed by users, word by word (words are split
// at single blanks, so inner runs of blanks stay):
//  - the street abbreviations C.da, C.so, C.na, F.lli, L.go, P.le, P.tta, P.za, P.zza, S.ta,
//    V.le, V.lo keep their dot and only their first letter in upper case; the misspellings
//    P.zaz and P.zz become P.zza, Via.le becomes V.le;
//  - Roman numerals (isRomanNumeral) are written in upper case;
//  - any other word is lower-cased and capitalised at ".", then at the apostrophe, then at
//    "-": each piece gets an upper-case first letter, and empty pieces are dropped with their
//    separator («dell'arco» → «Dell'Arco», «dell'» → «Dell»).
// Blanks and control characters at the ends of the result are removed. Letter case changes
// apply to a-z and to the accented letters that Windows-1252 holds in both cases («CITTÀ» →
// «Città»); any other character stays as it is. Never fails.
QString properCaseName(const QString &text);

// True when every character of the word, upper-cased, is I, V or X (also for an empty
// word), except for the Italian word "vivi". Never fails.
bool isRomanNumeral(const QString &word);

} // namespace desk::common
