#pragma once

#include <QString>

namespace desk::common {

// What the editors tell the user of a typed character the database cannot store (its texts
// are Windows-1252): the field by its caption and the character, in plain words.
class StorableText {
public:
    // Empty when the text can be stored; otherwise, for caption "Descrizione":
    // "«Descrizione»: il carattere «✓» non è ammesso."
    static QString problem(const QString &caption, const QString &text);
};

} // namespace desk::common
