#pragma once

#include <QString>

namespace desk::data {

// How a client is named in lists and grids: the name (DESCR) when not empty, else the e-mail
// address when not empty, else the three phones joined by blanks, with the blanks at either
// end removed. Texts are taken as stored: a name of blanks only counts as not empty.
class ClientText {
public:
    static QString of(const QString &descr, const QString &email, const QString &phone1,
                      const QString &phone2, const QString &phone3);
};

} // namespace desk::data
