/*
 * Counts a client's listings and requests, deletes the client, and builds the texts of the
 * deletion questions, all on the database held by reference. Each count opens its own read-only
 * transaction and commits it after the single value is read; deleteClient opens a writing
 * transaction and commits before returning. The question texts break lines with "\r" and write
 * counts with Italian grouping.
 */
#include "desk/clients/ClientDeletion.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QLocale>

namespace desk::clients {

namespace {

// Twenty-five blanks placed before the line with the count in the listing and request questions.
const QString kIndent(25, QLatin1Char(' '));

// With Italian grouping, 1234 is written "1.234".
QString countText(int count)
{
    // "#,##0" with the Italian thousands separator.
    return QLocale(QLocale::Italian, QLocale::Italy).toString(count);
}

QString goesWith(const QString &descr, const QString &part)
{
    // Wraps part between the quoted description and the closing question, each separated by an
    // empty line ("\r\r").
    return QStringLiteral("ATTENZIONE! Proseguendo con l'eliminazione del cliente\r\r\"") + descr +
           QStringLiteral("\",\r\r") + part + QStringLiteral("\r\rConferma questa operazione?");
}

} // namespace

int ClientDeletion::count(const QString &sql, int clientId)
{
    platform::db::Transaction transaction(m_database, platform::db::TransactionMode::ReadOnly);
    // The query's single value converted to int; the client id is its only bound parameter.
    const int n = platform::db::selectValue(transaction, sql, {clientId}).toInt();
    transaction.commit();
    return n;
}

int ClientDeletion::listingCount(int clientId)
{
    return count(QStringLiteral("select count(*) QUANTI from ANNUNCI_IMMOBILI where ID_CLIENTE=?"),
                 clientId);
}

int ClientDeletion::requestCount(int clientId)
{
    return count(QStringLiteral("select count(*) QUANTI from RICHIESTE where ID_CLIENTE=?"),
                 clientId);
}

bool ClientDeletion::deleteClient(int clientId)
{
    platform::db::Transaction transaction(m_database);
    const int deleted = platform::db::executeStatement(
        transaction, QStringLiteral("delete from CLIENTI where ID_CLIENTE=?"), {clientId});
    transaction.commit();
    // The statement's count of deleted rows; zero when no client has this id.
    return deleted > 0;
}

QString ClientDeletion::caption()
{
    return QStringLiteral("Eliminazione Cliente");
}

QString ClientDeletion::firstQuestion(const QString &descr)
{
    return QStringLiteral("Conferma l'eliminazione del cliente \"") + descr +
           QStringLiteral("\"?\r\rATTENZIONE! L'eliminazione è IRREVERSIBILE e comporta "
                          "l'eliminazione di tutti gli annunci, richieste e appuntamenti "
                          "eventualmente associati al Cliente!");
}

QString ClientDeletion::listingsQuestion(const QString &descr, int count)
{
    // A count of 1 is written as the word "UN" with the singular verb; any other count uses
    // countText, e.g. 3 gives "3 annunci.".
    const QString part = count == 1 ? QStringLiteral("verrà eliminato anche\r\r") + kIndent +
                                          QStringLiteral("UN annuncio.")
                                    : QStringLiteral("verranno eliminati anche\r\r") + kIndent +
                                          countText(count) + QStringLiteral(" annunci.");
    return goesWith(descr, part);
}

QString ClientDeletion::requestsQuestion(const QString &descr, int count)
{
    // The same pattern for requests, with the feminine forms "UNA richiesta" and "eliminate".
    const QString part = count == 1 ? QStringLiteral("verrà eliminata anche\r\r") + kIndent +
                                          QStringLiteral("UNA richiesta.")
                                    : QStringLiteral("verranno eliminate anche\r\r") + kIndent +
                                          countText(count) + QStringLiteral(" richieste.");
    return goesWith(descr, part);
}

} // namespace desk::clients
