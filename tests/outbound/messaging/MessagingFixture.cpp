/*
 * Builds the shared state for the messaging tests on a real database. The constructor picks a
 * town, creates one listing there with fixed values inside one committed transaction, writes the
 * company and template options, then builds the main-window services, the data module and the
 * scripted prompter. Each helper opens and commits its own transaction, so what it writes is
 * visible to later reads, including logRowsFromSecondConnection, which reads RICHIESTE_EMAIL
 * through a separate Database opened from the same settings. The destructor closes child forms and
 * delivers pending deletions before releasing the prompter, module and services.
 */
#include "tests/outbound/messaging/MessagingFixture.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/support/TempDir.h"

#include <QImage>

namespace tests {

namespace {

// The town, listing type 1 and property type 1 are exactly what addRequest asks for, so every
// listing made here matches every request the fixture adds.
desk::data::ListingCriteria listingAt(int town)
{
    desk::data::ListingCriteria l;
    l.townId = town;
    l.listingTypeId = 1;
    l.propertyTypeId = 1;
    l.inactive = QStringLiteral("N");
    return l;
}

} // namespace

MessagingFixture::MessagingFixture()
{
    {
        // The scope ends this transaction right after its commit, before setOptions opens its own
        // on the same connection.
        platform::db::Transaction t(m_db.db());
        MatchRecords records(t);
        m_town = records.towns(1).first();
        m_listing = records.listing(listingAt(m_town));
        // These values are what the tests read back: RequestMailing expects PREZZO 185000 for this
        // listing, and SentLists expects reference V-101.
        platform::db::executeStatement(
            t,
            QStringLiteral("update ANNUNCI_IMMOBILI set RIFERIMENTO=?, PREZZO=?, NOTE_PREZZO=?, "
                           "MQ=?, NR_LOCALI=?, NR_SERVIZI=?, DESCRIZIONE=?, LOCALITA=? where "
                           "ID_ANNUNCIO_IMMOBILE=?"),
            {QStringLiteral("V-101"), 185000.0, QStringLiteral("trattabili"), 92.5, 4.0, 2.0,
             QStringLiteral("Luminoso quadrilocale con terrazzo."), QString(), m_listing});
        t.commit();
    }
    // SMTP_SERVER starts empty until useSmtp fills it; the %cliente% placeholder is what the
    // mailing tests expect replaced by the client's name, as in "Gentile Rossi, Mario,".
    setOptions({{"AZ_RAGSOC", QStringLiteral("Agenzia Città")},
                {"AZ_EMAIL", QStringLiteral("info@agenzia.it")},
                {"AZ_CELL", QStringLiteral("3471112222")},
                {"OGGETTO_EMAIL", QStringLiteral("Proposta da #nome_agenzia#")},
                {"CORPO_EMAIL", QStringLiteral("Gentile %cliente%,\r\nle proponiamo:")},
                {"CORPO_SMS", QStringLiteral("Ciao %CLIENTE%")},
                {"SMTP_SERVER", QString()}});
    m_services = std::make_unique<TestMainWindowServices>(m_db.db());
    m_module = std::make_unique<desk::data::TDataModuleQueryComposte>(
        m_db.db(), tests::progressWindows(nullptr));
    m_services->setDataModule(m_module.get());
    m_prompter = std::make_unique<ScriptedPrompter>();
}

MessagingFixture::~MessagingFixture()
{
    // Forms are closed and deleted while the module and services still exist; the members are then
    // reset in the reverse of their construction order.
    m_services->closeAllChildForms();
    TestMainWindowServices::processDeletions();
    m_prompter.reset();
    m_module.reset();
    m_services.reset();
}

int MessagingFixture::addRequest(const QString &client, const QString &email,
                                 const QString &smsPhone)
{
    platform::db::Transaction t(m_db.db());
    MatchRecords records(t);
    const int clientId =
        records.client(client, email, smsPhone, QString(), QString(), smsPhone.isEmpty() ? 0 : 1);
    desk::data::RequestCriteria r;
    r.townIds = {m_town};
    r.listingTypeIds = {1};
    r.propertyTypeIds = {1};
    const int id = records.request(r, clientId);
    t.commit();
    // Only the latest request's client is kept, so a hand-over after several addRequest calls uses
    // the client of the last one.
    m_clientOfRequests = clientId;
    return id;
}

int MessagingFixture::addListing(const QString &reference, double price)
{
    platform::db::Transaction t(m_db.db());
    MatchRecords records(t);
    const int id = records.listing(listingAt(m_town));
    // Only reference and price are overwritten; every other column keeps what records.listing gave
    // it.
    platform::db::executeStatement(
        t,
        QStringLiteral("update ANNUNCI_IMMOBILI set RIFERIMENTO=?, PREZZO=? where "
                       "ID_ANNUNCIO_IMMOBILE=?"),
        {reference, price, id});
    t.commit();
    return id;
}

QString MessagingFixture::addPhoto(int listingId, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(120, 160, 200));
    // The file is named by listing id, e.g. casa-7.png for listing 7, so a second photo of the
    // same listing replaces the file but adds another PHOTOGALLERY row.
    const QString path = m_db.dir().file(QStringLiteral("casa-%1.png").arg(listingId));
    image.save(path, "PNG");
    platform::db::Transaction t(m_db.db());
    platform::db::executeStatement(
        t,
        QStringLiteral("insert into PHOTOGALLERY (ID_ANNUNCIO_IMMOBILE, PATH_IMAGE, PRINCIPALE) "
                       "values (?, ?, 'S')"),
        {listingId, path});
    t.commit();
    return path;
}

void MessagingFixture::logSend(int listingId, int requestId)
{
    platform::db::Transaction t(m_db.db());
    // A fixed timestamp keeps the logged row the same on every run.
    MatchRecords(t).send(listingId, requestId, QDateTime(QDate(2024, 5, 2), QTime(10, 0)));
    t.commit();
}

void MessagingFixture::setOptions(const QVariantMap &values)
{
    platform::db::Transaction t(m_db.db());
    for (auto it = values.begin(); it != values.end(); ++it)
        platform::db::executeStatement(
            t, QStringLiteral("update OPZIONI set ") + it.key() + QStringLiteral("=? where ID=0"),
            {it.value()});
    t.commit();
}

void MessagingFixture::useSmtp(quint16 port)
{
    setOptions({{"SMTP_SERVER", QStringLiteral("127.0.0.1")}, {"SMTP_PORT", int(port)}});
}

void MessagingFixture::useGateway(const QString &address)
{
    // Setup.ini is rewritten whole, holding only the [Connessione] section with CR LF line ends.
    writeFile(m_services->programFolder() + QStringLiteral("/Setup.ini"),
              QStringLiteral("[Connessione]\r\nGateway SMS=%1\r\n").arg(address).toUtf8());
}

QList<QVariantMap> MessagingFixture::logRowsFromSecondConnection()
{
    // A second attachment sees only committed rows, so a row shows here only if the form's own
    // transaction committed it.
    platform::db::Database second;
    second.open(m_db.db().settings());
    QList<QVariantMap> rows;
    {
        platform::db::Transaction t(second, platform::db::TransactionMode::ReadOnly);
        platform::db::Query q(t, QStringLiteral("select * from RICHIESTE_EMAIL order by ID"));
        q.execute();
        while (q.next()) {
            QVariantMap row;
            // Only these eight columns are copied; ordering by ID puts the oldest log row first.
            for (const char *c : {"ID_ANNUNCIO_IMMOBILE", "ID_RICHIESTA", "TIPO", "EMAIL",
                                  "OGGETTO", "CORPO", "PREZZO", "DATA_ORA"})
                row[QLatin1String(c)] = q.value(QLatin1String(c));
            rows << row;
        }
        t.commit();
    }
    second.close();
    return rows;
}

} // namespace tests
