#include "desk/data/ClientText.h"

#include "desk/data/SqlSemantics.h"

namespace desk::data {

QString ClientText::of(const QString &descr, const QString &email, const QString &phone1,
                       const QString &phone2, const QString &phone3)
{
    if (!descr.isEmpty())
        return descr;
    if (!email.isEmpty())
        return email;
    return SqlSemantics::trimmed(phone1 + u' ' + phone2 + u' ' + phone3);
}

} // namespace desk::data
