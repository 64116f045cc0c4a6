#pragma once

#include <QString>

namespace desk::media {

// The check the photo and video dialogs make on every text before they accept it, so that
// a row is never refused by the database after its files were copied.
class MediaFieldCheck {
public:
    // Empty when `text` fits the column (at most maxLength characters, 0 = no limit) and
    // Windows-1252 can hold it; else the Italian message naming the field by its caption.
    static QString problem(const QString &caption, const QString &text, int maxLength);
};

} // namespace desk::media
