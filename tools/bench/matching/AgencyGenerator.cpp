/*
 * Fills the database with a reproducible agency: clients, listings, requests with their town,
 * listing-type and property-type rows, and messages linking random listings to random requests,
 * all inserted in one transaction committed at the end. Every random value comes from one Dice
 * seeded at the start of each generate() call and drawn in a fixed order, so the same seed and
 * Size give the same sequence of draws. IDs come in blocks reserved from the database's
 * generators. The listing and request IDs are kept in m_listings and m_requests, which readIds()
 * fills instead from an agency generated earlier.
 */
#include "AgencyGenerator.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QVariant>

#include <random>

namespace tools::bench {

using platform::db::Query;

namespace {

// Random draws from one Mersenne Twister seeded once: between is inclusive at both ends, real
// gives values in [low, high).
class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}
    int between(int low, int high) { return std::uniform_int_distribution<>(low, high)(m_engine); }
    double real(double low, double high)
    {
        return std::uniform_real_distribution<>(low, high)(m_engine);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_engine); }
    template <class T> const T &pick(const QList<T> &values)
    {
        // values must not be empty, or the index range would be 0 to -1.
        return values[between(0, int(values.size()) - 1)];
    }
    // Weighted: the first values are the common ones.
    template <class T> const T &pickCommon(const QList<T> &values)
    {
        const int n = int(values.size());
        // The index is the size of a normal draw with deviation n/3, truncated and clamped to the
        // last index. For the three listing types (deviation 1), about 68 % of draws give index 0,
        // about 27 % index 1, and the rest, clamped tail included, index 2.
        const int i =
            std::min(n - 1, int(std::abs(std::normal_distribution<>(0, n / 3.0)(m_engine))));
        return values[i];
    }

private:
    std::mt19937 m_engine;
};

QList<int> distinctSome(Dice &dice, const QList<int> &from, int count, bool common)
{
    QList<int> out;
    // The size of from caps the loop, so a count above it ends once every value is taken. A
    // duplicate draw is dropped and costs another draw. The result keeps the order of the draws,
    // so its first element is the first value drawn.
    while (out.size() < count && out.size() < from.size()) {
        const int v = common ? dice.pickCommon(from) : dice.pick(from);
        if (!out.contains(v))
            out.append(v);
    }
    return out;
}

int reserveIds(platform::db::Transaction &t, const char *generator, int count)
{
    // The block is taken as ending at the returned value: a return of 1500 for a count of 500
    // gives a first ID of 1001, so the IDs are 1001 to 1500.
    return int(platform::db::generatorValue(t, QString::fromLatin1(generator), count)) - count + 1;
}

void run(Query &q, const QVariantList &values)
{
    // Values bind to positions 0, 1, 2… in list order, so each list must follow the order of its
    // statement's placeholders.
    for (int i = 0; i < values.size(); ++i)
        q.bind(i, values[i]);
    q.execute();
}

QVariant price(Dice &d, int listingType)
{
    // Type 2 gives 300 to 3000 in steps of 10, type 3 gives 200 to 2000 in steps of 10, and any
    // other type gives 50,000 to 900,000 in steps of 1000.
    switch (listingType) {
    case 2:
        return double(d.between(30, 300) * 10); // rent per month
    case 3:
        return double(d.between(20, 200) * 10); // holiday week
    default:
        return double(d.between(50, 900) * 1000); // sale
    }
}

} // namespace

AgencyGenerator::AgencyGenerator(platform::db::Database &database, unsigned seed)
    : m_database(database), m_seed(seed)
{
}

void AgencyGenerator::generate(const Size &size, const std::function<void()> &checkpoint)
{
    // Calls checkpoint only when one was given and i is a multiple of 500. If it throws, generate
    // ends before t.commit().
    const auto every = [&checkpoint](int i) {
        if (checkpoint && i % 500 == 0)
            checkpoint();
    };
    // Seeded on each call, so every run of generate restarts the same sequence of draws.
    Dice d(m_seed);
    platform::db::Transaction t(m_database);

    // The area: consecutive towns of the reference data, as one province's would be.
    QList<int> towns;
    {
        Query q(t, QStringLiteral("select ID_COMUNE from COMUNI where ID_COMUNE<200000 "
                                  "order by ID_COMUNE"));
        q.execute();
        // next() runs before the size test, so one row past the limit is read and dropped. If the
        // table holds fewer IDs below 200000 than size.towns, the list is shorter. It must not be
        // empty, or pick fails.
        while (q.next() && towns.size() < size.towns)
            towns.append(q.asInt(0));
        // The loop can stop before the result ends, so the cursor is closed here, before the
        // inserts in the same transaction.
        q.close();
    }
    const QList<int> listingTypes = {1, 2, 3};
    // Residential types first: they are the common ones.
    const QList<int> propertyTypes = {1, 3, 4, 5, 2, 9, 10, 11, 6, 12, 7, 16, 17, 24, 13, 14};
    const QList<QString> localities = {QStringLiteral("CENTRO"), QStringLiteral("STAZIONE"),
                                       QStringLiteral("LIDO"), QStringLiteral("COLLINA"),
                                       QStringLiteral("PERIFERIA")};
    const QList<QString> garages = {QString(), QStringLiteral("nessuno"), QStringLiteral("singolo"),
                                    QStringLiteral("doppio"), QStringLiteral("posto auto")};
    const QList<QString> gardens = {QString(), QStringLiteral("nessuno"), QStringLiteral("privato"),
                                    QStringLiteral("comune")};
    const QList<QString> conditions = {QString(),
                                       QStringLiteral("abitabile"),
                                       QStringLiteral("buono"),
                                       QStringLiteral("nuovo"),
                                       QStringLiteral("ottimo"),
                                       QStringLiteral("ristrutturato"),
                                       QStringLiteral("da ristrutturare")};
    const QList<QString> features = {QString(), QStringLiteral("S"), QStringLiteral("N")};
    // Three of the six entries are empty, so about half the requests draw an empty garage value.
    const QList<QString> requestGarages = {QString(),
                                           QString(),
                                           QString(),
                                           QStringLiteral("box singolo"),
                                           QStringLiteral("box doppio"),
                                           QStringLiteral("posto auto")};

    // For 20,000 listings and 30,000 requests this gives 16,666 clients. The floor of 1 keeps
    // between(0, clients - 1) valid when both sizes are 0.
    const int clients = std::max(1, (size.listings + size.requests) / 3);
    const int firstClient = reserveIds(t, "GEN_CLIENTI_ID", clients);
    {
        Query q(t, QStringLiteral("insert into CLIENTI (ID_CLIENTE, DESCR, EMAIL, TELEFONO1, "
                                  "TEL_X_SMS, PROPRIETARIO) values (?, ?, ?, ?, 1, 'N')"));
        // every(i) runs after the increment, so the checkpoint comes after rows 500, 1000 and so
        // on. The phone for client 0 is 3100000000.
        for (int i = 0; i < clients; ++i, every(i))
            run(q, {firstClient + i, QStringLiteral("Cliente %1").arg(i),
                    QStringLiteral("cliente%1@example.org").arg(i),
                    QStringLiteral("3%1").arg(100000000 + i)});
    }

    const int firstListing = reserveIds(t, "GEN_ANNUNCI_IMMOBILI_ID", size.listings);
    {
        Query q(t, QStringLiteral(
                       "insert into ANNUNCI_IMMOBILI (ID_ANNUNCIO_IMMOBILE, ID_CLIENTE, "
                       "ID_COMUNE, ID_TIPOLOGIA_IMMOBILE, ID_TIPOLOGIA_ANNUNCIO, RIFERIMENTO, "
                       "PREZZO, MQ, NR_LOCALI, NR_SERVIZI, NR_CAMERE, LOCALITA, BOX_AUTO, "
                       "BALCONE, TERRAZZO, CANTINA, GIARDINO, CONDIZIONI, ASCENSORE, "
                       "CONDIZIONATORE, ELIMINATO, PRIORITA, FOTOSN, DESCRIZIONE, "
                       "DATA_INSERIMENTO, DATA_AGGIORNAMENTO) values (?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QDateTime start(QDate(2015, 1, 1), QTime(9, 0));
        for (int i = 0; i < size.listings; ++i) {
            every(i);
            const int id = firstListing + i;
            // The overall shares are 60 % type 1, 34 % type 2 (0.4 × 0.85) and 6 % type 3.
            const int listingType = d.chance(0.6) ? 1 : (d.chance(0.85) ? 2 : 3);
            const double rooms = d.between(1, 7) + (d.chance(0.1) ? 0.5 : 0.0);
            // Spreads insertion dates evenly over 3000 days. The product is taken in 64 bits
            // because i × 259,200,000 exceeds an int from i = 9. With 20,000 listings, row 10,000
            // lands 1500 days after the start.
            const QDateTime inserted = start.addSecs(qint64(i) * 3600 * 24 * 3000 / size.listings);
            // A braced list evaluates its elements left to right, so the draws follow the field
            // order. The 5 % zero price is tested first, and in that case price() draws nothing.
            run(q, {id,
                    firstClient + d.between(0, clients - 1),
                    d.pick(towns),
                    d.pickCommon(propertyTypes),
                    listingType,
                    QStringLiteral("R%1").arg(id),
                    d.chance(0.05) ? QVariant(0.0) : price(d, listingType),
                    d.chance(0.05) ? QVariant() : QVariant(double(d.between(30, 300))),
                    rooms,
                    double(d.between(1, 3)),
                    d.between(0, 4),
                    d.chance(0.6) ? QVariant(d.pick(localities)) : QVariant(QString()),
                    d.pick(garages),
                    d.pick(features),
                    d.pick(features),
                    d.pick(features),
                    d.pick(gardens),
                    d.pick(conditions),
                    d.pick(features),
                    d.pick(features),
                    d.chance(size.inactiveShare) ? QStringLiteral("S") : QStringLiteral("N"),
                    d.between(0, 5),
                    d.chance(0.7) ? QStringLiteral("S") : QStringLiteral("N"),
                    QStringLiteral("Immobile di prova numero %1, luminoso e ben servito, "
                                   "vicino ai negozi e ai mezzi pubblici.")
                        .arg(id),
                    inserted,
                    inserted.addDays(d.between(0, 200))});
            // Appends without clearing, so IDs already in the list stay there.
            m_listings.append(id);
        }
    }

    const int firstRequest = reserveIds(t, "GEN_RICHIESTE_ID", size.requests);
    {
        Query request(
            t, QStringLiteral("insert into RICHIESTE (ID_RICHIESTA, ID_CLIENTE, PREZZO_MIN, "
                              "PREZZO_MAX, MQ_MIN, MQ_MAX, NR_LOCALI_MIN, NR_LOCALI_MAX, "
                              "NR_SERVIZI_MIN, NR_SERVIZI_MAX, NR_CAMERE_MIN, NR_CAMERE_MAX, "
                              "LOCALITA, BOX_AUTO, BALCONE, TERRAZZO, CANTINA, GIARDINO, "
                              "SPAZIO_APERTO, CONDIZIONI, ASCENSORE, CONDIZIONATORE, FONTE) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, 'Sito')"));
        Query town(t, QStringLiteral("insert into RICHIESTE_COMUNI (ID_RICHIESTA, ID_COMUNE) "
                                     "values (?, ?)"));
        Query listingType(t, QStringLiteral("insert into RICHIESTE_TIP_ANNUNCI (ID_RICHIESTA, "
                                            "ID_TIP_ANNUNCIO) values (?, ?)"));
        Query propertyType(t, QStringLiteral("insert into RICHIESTE_TIP_IMMOBILI "
                                             "(ID_RICHIESTA, ID_TIP_IMMOBILE) values (?, ?)"));
        const auto flag = [&d](double yes) {
            return d.chance(yes) ? QStringLiteral("S") : QStringLiteral("N");
        };
        for (int i = 0; i < size.requests; ++i) {
            every(i);
            const int id = firstRequest + i;
            // One or two distinct listing types, leaning to type 1. The price range is drawn for
            // the first type drawn.
            const QList<int> types = distinctSome(d, listingTypes, d.between(1, 2), true);
            const QVariant high = price(d, types.first());
            // A sale price of 500,000 scaled by 1.2 gives a maximum of 600,000. When PREZZO_MIN is
            // set, it then falls between 240,000 and 480,000.
            const double max = high.toDouble() * d.real(1.0, 1.5);
            // PREZZO_MIN is 0 half the time and PREZZO_MAX 0 in 15 % of requests. MQ_MAX,
            // NR_SERVIZI_MAX and NR_CAMERE_MAX are always 0.
            run(request, {id,
                          firstClient + d.between(0, clients - 1),
                          d.chance(0.5) ? 0.0 : max * d.real(0.4, 0.8),
                          d.chance(0.15) ? 0.0 : max,
                          d.chance(0.5) ? 0.0 : double(d.between(40, 120)),
                          0.0,
                          d.chance(0.5) ? 0 : d.between(1, 4),
                          d.chance(0.7) ? 0 : d.between(3, 7),
                          d.chance(0.7) ? 0 : 1,
                          0,
                          d.chance(0.7) ? 0 : d.between(1, 3),
                          0,
                          d.chance(0.8) ? QString() : d.pick(localities),
                          d.pick(requestGarages),
                          flag(0.2),
                          flag(0.2),
                          flag(0.15),
                          flag(0.15),
                          flag(0.1),
                          d.chance(0.8) ? QString() : d.pick(conditions),
                          flag(0.2),
                          flag(0.1)});
            // One to six distinct towns drawn uniformly, fewer if the area has fewer towns.
            for (int v : distinctSome(d, towns, d.between(1, 6), false))
                run(town, {id, v});
            for (int v : types)
                run(listingType, {id, v});
            // The same listing types as the request's price range, then one to four property
            // types, leaning to the common ones.
            for (int v : distinctSome(d, propertyTypes, d.between(1, 4), true))
                run(propertyType, {id, v});
            m_requests.append(id);
        }
    }

    {
        Query q(t, QStringLiteral("insert into RICHIESTE_EMAIL (ID_ANNUNCIO_IMMOBILE, "
                                  "ID_RICHIESTA, DATA_ORA, TIPO, EMAIL, OGGETTO, PREZZO) values "
                                  "(?, ?, ?, 'E', 'cliente@example.org', 'Proposta', 100000)"));
        const QDateTime start(QDate(2023, 1, 1), QTime(8, 0));
        // Needs at least one listing and one request when messages are asked for. Times fall on
        // whole hours within 8760 hours of the start.
        for (int i = 0; i < size.messages; ++i, every(i))
            run(q, {d.pick(m_listings), d.pick(m_requests),
                    start.addSecs(qint64(d.between(0, 365 * 24)) * 3600)});
    }
    // Reached only if no checkpoint threw, so the agency is written all at once.
    t.commit();
}

void AgencyGenerator::readIds()
{
    // Appends both ID lists in ascending order to whatever the lists already hold.
    platform::db::Transaction t(m_database, platform::db::TransactionMode::ReadOnly);
    const auto ids = [&t](const char *sql, QList<int> &out) {
        Query q(t, QString::fromLatin1(sql));
        q.execute();
        while (q.next())
            out.append(q.asInt(0));
    };
    ids("select ID_ANNUNCIO_IMMOBILE from ANNUNCI_IMMOBILI order by 1", m_listings);
    ids("select ID_RICHIESTA from RICHIESTE order by 1", m_requests);
    t.commit();
}

} // namespace tools::bench
