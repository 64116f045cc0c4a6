/*
 * Warns of possible duplicate clients, working on the caller's transaction: counts CLIENTI rows
 * whose description or e-mail contains the typed text, and checks whether a phone matches another
 * client's. An excludeId above 0 leaves out the client being edited, and the Italian warning texts
 * come from here too.
 */
#include "desk/clients/DuplicateChecker.h"

#include "desk/common/MainWindowServices.h"
#include "desk/common/UpperCaseValidator.h"
#include "platform/db/Query.h"

namespace desk::clients {

namespace {

using platform::db::Query;

// Column sizes of CLIENTI: a longer text cannot be contained in any row.
constexpr int kDescrLength = 128;
// Both lengths bound the typed text before any query is run.
constexpr int kEmailLength = 128;

} // namespace

QString DuplicateChecker::containsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    // Upper-cases the text and escapes the LIKE wildcards and the escape sign itself, so a typed
    // "%" or "_" matches only itself: "A_B" becomes "%A\_B%".
    for (const QChar c : common::upperCaseText(text)) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

int DuplicateChecker::countContaining(const QString &column, const QString &text, int maxLength,
                                      int excludeId)
{
    // The pattern goes in as a bound value of its own size (a longer pattern than the column
    // would be refused by the database): see the cast. A text longer than the column cannot
    // be contained in it, so it needs no query at all.
    if (text.size() > maxLength)
        return 0;
    // In the C++ literal '\\' is one backslash, the escape sign the pattern uses.
    QString sql = QStringLiteral("select count(*) QUANTI from CLIENTI where upper(%1) like "
                                 "upper(cast(:PATTERN as varchar(300))) escape '\\'")
                      .arg(column);
    // An excludeId of 0 or below, as for a new client, checks every row.
    if (excludeId > 0)
        sql += QStringLiteral(" and ID_CLIENTE<>:ID_CLIENTE");
    Query query(m_transaction, sql);
    query.bindText(QStringLiteral("PATTERN"), containsPattern(text));
    if (excludeId > 0)
        query.bindInt(QStringLiteral("ID_CLIENTE"), excludeId);
    query.execute();
    // count(*) always yields one row, so next() is not tested.
    query.next();
    return query.asInt(QStringLiteral("QUANTI"));
}

int DuplicateChecker::countSimilarDescriptions(const QString &description, int excludeId)
{
    return countContaining(QStringLiteral("DESCR"), description, kDescrLength, excludeId);
}

int DuplicateChecker::countSimilarEmails(const QString &email, int excludeId)
{
    return countContaining(QStringLiteral("EMAIL"), email, kEmailLength, excludeId);
}

bool DuplicateChecker::phoneExistsElsewhere(const QString &phone, int excludeId)
{
    using desk::common::MainWindowServices;
    // Both sides are compared as MainWindowServices::digitsOnly gives them, and a phone with no
    // digits never matches.
    const QString digits = MainWindowServices::digitsOnly(phone);
    if (digits.isEmpty())
        return false;
    // Every row is read and compared here, because the comparison goes through digitsOnly, not
    // SQL.
    QString sql = QStringLiteral("select TELEFONO1,TELEFONO2,TELEFONO3 from CLIENTI");
    if (excludeId > 0)
        sql += QStringLiteral(" where ID_CLIENTE<>:ID_CLIENTE");
    Query query(m_transaction, sql);
    if (excludeId > 0)
        query.bindInt(QStringLiteral("ID_CLIENTE"), excludeId);
    query.execute();
    while (query.next()) {
        // A match in any of the three phone columns is enough.
        for (int column = 0; column < 3; ++column) {
            if (MainWindowServices::digitsOnly(query.asText(column)) == digits)
                return true;
        }
    }
    return false;
}

QString DuplicateChecker::similarMessage(int count, Kind kind)
{
    // A count of 1 takes the singular; 3 with Kind::Email gives "Esistono altri 3 clienti con una
    // EMail simile. Si prega di ...".
    const QString prefix = count == 1 ? QStringLiteral("Esiste un altro cliente ")
                                      : QStringLiteral("Esistono altri %1 clienti ").arg(count);
    // Any Kind other than Description reads as an e-mail.
    const QString what = kind == Kind::Description ? QStringLiteral("con una descrizione simile")
                                                   : QStringLiteral("con una EMail simile");
    return prefix + what +
           QStringLiteral(". Si prega di controllare il valore immesso per evitare duplicazioni");
}

QString DuplicateChecker::phoneNotUniqueMessage()
{
    return QStringLiteral("Il numero di telefono immesso non è univoco. Si prega di controllare "
                          "il valore immesso per evitare duplicazioni");
}

} // namespace desk::clients
