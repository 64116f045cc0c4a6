/*
 * Sets up each portal test: a test database, main-window services, a scripted prompter, the
 * smallest town, property-type and listing-type ids, and one client that every added listing
 * belongs to. Each insert helper runs in its own committed transaction, so the code under test
 * sees the rows at once. The read helpers run in read-only transactions. startPeer must come
 * before commandNames or cancelAt, since both read m_peer. Teardown closes child forms and
 * processes deferred deletions before it releases the prompter and the services.
 */
#include "tests/outbound/portal/PortalFixture.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QImage>

namespace tests {

using platform::db::executeStatement;
using platform::db::generatorValue;
using platform::db::Transaction;

PortalFixture::PortalFixture()
{
    m_services = std::make_unique<TestMainWindowServices>(m_db.db());
    m_prompter = std::make_unique<ScriptedPrompter>();
    // The smallest existing id is taken from each reference table, so listings always point at
    // rows that exist.
    m_town = value(QStringLiteral("select min(ID_COMUNE) from COMUNI")).toInt();
    m_propertyType =
        value(QStringLiteral("select min(ID_TIPOLOGIA_IMMOBILE) from TIPOLOGIE_IMMOBILI")).toInt();
    m_listingType =
        value(QStringLiteral("select min(ID_TIPOLOGIA_ANNUNCIO) from TIPOLOGIE_ANNUNCI")).toInt();
    // The client is created here so m_client is set before any addListing call.
    m_client = addClient(QStringLiteral("Mario Bianchi"));
}

PortalFixture::~PortalFixture()
{
    // The forms and their deferred deletions go first, while the services and prompter they were
    // opened with still exist.
    m_services->closeAllChildForms();
    TestMainWindowServices::processDeletions();
    m_prompter.reset();
    m_services.reset();
}

QJsonObject PortalFixture::agency(const QString &importFlag, int maximum)
{
    return {{"user", "rossi"},           {"password", "segreta"},   {"id", 42},
            {"import_flag", importFlag}, {"name", "Agenzia Rossi"}, {"maximum", maximum}};
}

void PortalFixture::startPeer(const ExchangeScript &script)
{
    m_peer = std::make_unique<ExchangePeer>(script);
    // From here on the services' exchange client talks to the fake peer instead of a real server.
    m_services->setExchangeEndpoint(m_peer->endpoint());
}

int PortalFixture::addClient(const QString &name, std::optional<int> historyId)
{
    Transaction t(m_db.db());
    // The id comes from the generator inside the same transaction as the insert that uses it.
    const int id = int(generatorValue(t, QStringLiteral("GEN_CLIENTI_ID")));
    // std::nullopt becomes a null QVariant, so ID_STORICO is stored as NULL. PROPRIETARIO is
    // always 'S'.
    executeStatement(
        t,
        QStringLiteral("insert into CLIENTI(ID_CLIENTE,DESCR,PROPRIETARIO,ID_STORICO,"
                       "FAX,TEL_X_SMS) values (?,?,'S',?,?,?)"),
        {id, name, historyId ? QVariant(*historyId) : QVariant(), QStringLiteral("02 555"), 2});
    t.commit();
    return id;
}

int PortalFixture::addListing(const QString &reference, int priority, const QDateTime &changed,
                              const QVariantMap &more)
{
    Transaction t(m_db.db());
    const int id = int(generatorValue(t, QStringLiteral("GEN_ANNUNCI_IMMOBILI_ID")));
    executeStatement(
        t,
        QStringLiteral("insert into ANNUNCI_IMMOBILI(ID_ANNUNCIO_IMMOBILE,ID_CLIENTE,"
                       "ID_COMUNE,ID_TIPOLOGIA_IMMOBILE,ID_TIPOLOGIA_ANNUNCIO,"
                       "RIFERIMENTO,PRIORITA,ELIMINATO,ESPORTATO,DATA_AGGIORNAMENTO) "
                       "values (?,?,?,?,?,?,?,'N','N',?)"),
        {id, m_client, m_town, m_propertyType, m_listingType, reference, priority, changed});
    // Each extra column gets its own update. The key is pasted into the SQL as a column name and
    // only the value is bound, so keys must be real column names: {"ID_STORICO", 1234} gives
    // "update ANNUNCI_IMMOBILI set ID_STORICO=? where ID_ANNUNCIO_IMMOBILE=?".
    for (auto it = more.begin(); it != more.end(); ++it)
        executeStatement(t,
                         QStringLiteral("update ANNUNCI_IMMOBILI set ") + it.key() +
                             QStringLiteral("=? where ID_ANNUNCIO_IMMOBILE=?"),
                         {it.value(), id});
    t.commit();
    return id;
}

void PortalFixture::addPhoto(int listingId, const QString &path, const QString &caption)
{
    Transaction t(m_db.db());
    // Every photo added here is stored as a main picture ('S') and not as a floor plan ('N').
    executeStatement(t,
                     QStringLiteral("insert into PHOTOGALLERY(ID_ANNUNCIO_IMMOBILE,PATH_IMAGE,"
                                    "DIDASCALIA,PRINCIPALE,PLANIMETRIA) values (?,?,?,'S','N')"),
                     {listingId, path, caption});
    t.commit();
}

void PortalFixture::addVideo(int listingId, const QString &title, const QString &preview,
                             const QString &link)
{
    Transaction t(m_db.db());
    // The embedded code is always stored as an empty string.
    executeStatement(t,
                     QStringLiteral("insert into VIDEOGALLERY(ID_ANNUNCIO_IMMOBILE,TITOLO,"
                                    "PATH_IMAGE,LINK_VIDEO,CODICE_EMBEDDED) values (?,?,?,?,'')"),
                     {listingId, title, preview, link});
    t.commit();
}

QString PortalFixture::writeJpeg(const QString &name, int width, int height)
{
    // A solid-colour JPEG in the fixture's folder; the save is checked so a failed write fails the
    // test.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = m_files.file(name);
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
}

QVariantMap PortalFixture::row(const QString &sql, const QVariantList &values)
{
    Transaction t(m_db.db(), platform::db::TransactionMode::ReadOnly);
    platform::db::Query q(t, sql);
    for (int i = 0; i < values.size(); ++i)
        q.bind(i, values[i]);
    q.execute();
    QVariantMap out;
    // Only the first row is read. NULL columns become an invalid QVariant so tests can check
    // isNull(), and no row leaves the map empty.
    if (q.next()) {
        for (int i = 0; i < q.columnCount(); ++i)
            out.insert(q.columnName(i), q.isNull(i) ? QVariant() : q.value(i));
    }
    // The query is closed before its read-only transaction commits.
    q.close();
    t.commit();
    return out;
}

QVariant PortalFixture::value(const QString &sql, const QVariantList &values)
{
    Transaction t(m_db.db(), platform::db::TransactionMode::ReadOnly);
    const QVariant v = platform::db::selectValue(t, sql, values);
    t.commit();
    return v;
}

int PortalFixture::count(const QString &sql, const QVariantList &values)
{
    // A NULL or missing value converts to 0.
    return value(sql, values).toInt();
}

void PortalFixture::cancelAt(const QString &name, int nth)
{
    // The previous watch is dropped first so only one cancel condition is ever armed. The new one
    // fires once the client is busy and the peer has logged at least `nth` commands named `name`.
    m_cancelWatch.reset();
    m_cancelWatch.emplace(
        [this, name, nth] {
            return m_services->exchangeClient().isBusy() && commandNames().count(name) >= nth;
        },
        [this] { m_services->exchangeClient().cancel(); });
}

QStringList PortalFixture::commandNames() const
{
    QStringList names;
    // A command's name is the text before its first '|', e.g. "LoginAgenzia" from
    // "LoginAgenzia|rossi…|".
    for (const QString &command : m_peer->commands())
        names << command.section(QLatin1Char('|'), 0, 0);
    return names;
}

} // namespace tests
