// Structure of the shipped database: dialect, character set, every table and column with
// its type, size, key and nullability (the expected list is schema-columns.txt).

#include "SampleRecords.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// One column line of schema-columns.txt: its name, its type word, and whether the words key and
// required appear.
struct ExpectedColumn {
    QString name;
    QString type; // integer, smallint, double, timestamp, memo, text, text(N)
    bool key = false;
    bool required = false;
};

using ExpectedSchema = QMap<QString, QList<ExpectedColumn>>;

// Parses schema-columns.txt: blank and '#' lines are skipped, '[NAME]' starts a table, and each
// other line is 'column type [key] [required]', e.g. 'ID_CLIENTE integer key required' gives a
// required key column. Throws std::runtime_error if the file cannot be opened.
ExpectedSchema loadExpectedSchema()
{
    QFile file(tests::sourcePath(QStringLiteral("tests/desk/data/schema-columns.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read schema-columns.txt");
    ExpectedSchema schema;
    QString table;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Drops the first and last character, e.g. '[CLIENTI]' gives CLIENTI.
            table = line.mid(1, line.size() - 2);
            // Accessing the entry records the table even if no column line follows it.
            schema[table];
            continue;
        }
        // A column line needs at least a name and a type word; any lines before the first header
        // go under an empty table name.
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ExpectedColumn column{words.at(0), words.at(1)};
        // Flags are matched as whole words anywhere in the line.
        column.key = words.contains(QStringLiteral("key"));
        column.required = words.contains(QStringLiteral("required"));
        schema[table].append(column);
    }
    return schema;
}

// A column as read from the system tables; win1252 stays true for non-character types, so they
// always pass the character-set check.
struct ActualColumn {
    QString name;
    QString type; // as in ExpectedColumn, text always with its length
    bool notNull = false;
    bool win1252 = true; // text and memo only
};

// Maps the field-type code to the words of schema-columns.txt: codes 7 and 8 give smallint and
// integer only with scale 0, else numeric; 37 gives text with its length; 261 gives memo for sub
// type 1, else blob; unknown codes print as 'type N', so a mismatch shows the raw code.
QString typeName(int fieldType, int subType, int scale, int length)
{
    switch (fieldType) {
    case 7:
        return scale == 0 ? QStringLiteral("smallint") : QStringLiteral("numeric");
    case 8:
        return scale == 0 ? QStringLiteral("integer") : QStringLiteral("numeric");
    case 27:
        return QStringLiteral("double");
    case 35:
        return QStringLiteral("timestamp");
    case 37:
        return QStringLiteral("text(%1)").arg(length);
    case 261:
        return subType == 1 ? QStringLiteral("memo") : QStringLiteral("blob");
    default:
        return QStringLiteral("type %1").arg(fieldType);
    }
}

// Reads a table's columns in declared order; NOT NULL comes from the column's own flag, then its
// domain's, then 0.
QList<ActualColumn> actualColumns(Transaction &t, const QString &relation)
{
    Query q(
        t, QStringLiteral("select trim(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
                          "F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH, "
                          "coalesce(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
                          "F.RDB$CHARACTER_SET_ID "
                          "from RDB$RELATION_FIELDS RF "
                          "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                          "where RF.RDB$RELATION_NAME = ? order by RF.RDB$FIELD_POSITION"));
    q.bindText(0, relation);
    q.execute();
    QList<ActualColumn> columns;
    while (q.next()) {
        ActualColumn c;
        c.name = q.asText(0);
        c.type = typeName(q.asInt(1), q.asInt(2), q.asInt(3), q.asInt(4));
        c.notNull = q.asInt(5) == 1;
        // Only codes 37 and 261 are checked for a character set; all others keep the default true.
        if (q.asInt(1) == 37 || q.asInt(1) == 261)
            c.win1252 = q.asInt(6) == 53; // WIN1252
        columns.append(c);
    }
    return columns;
}

// Columns of the table's primary key, as a set, because key order is not compared.
QSet<QString> primaryKeyColumns(Transaction &t, const QString &relation)
{
    Query q(t, QStringLiteral("select trim(S.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS RC "
                              "join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                              "where RC.RDB$RELATION_NAME = ? "
                              "and RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
    q.bindText(0, relation);
    q.execute();
    QSet<QString> key;
    while (q.next())
        key.insert(q.asText(0));
    return key;
}

// A bare 'text' in the file accepts any length, while every other type must match exactly, e.g.
// 'text' matches 'text(40)' but 'text(30)' does not.
bool typeMatches(const QString &expected, const QString &actual)
{
    if (expected == QLatin1String("text"))
        return actual.startsWith(QLatin1String("text("));
    return expected == actual;
}

class SchemaTest : public ::testing::Test {
protected:
    tests::TestDatabase database;
};

TEST_F(SchemaTest, OpensInDialectOneWithWin1252AsDefaultCharacterSet)
{
    Transaction t(database.db(), TransactionMode::ReadOnly);
    // The dialect comes from the monitoring table, the default character set from RDB$DATABASE.
    EXPECT_EQ(tests::selectInt(t, QStringLiteral("select MON$SQL_DIALECT from MON$DATABASE")), 1);
    EXPECT_EQ(selectValue(t, QStringLiteral("select trim(RDB$CHARACTER_SET_NAME) "
                                            "from RDB$DATABASE"))
                  .toString(),
              QStringLiteral("WIN1252"));
}

TEST_F(SchemaTest, TablesAndColumnsAreTheDocumentedOnes)
{
    const ExpectedSchema expected = loadExpectedSchema();
    Transaction t(database.db(), TransactionMode::ReadOnly);

    QSet<QString> relations;
    {
        Query q(t, QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                  "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
        q.execute();
        while (q.next())
            relations.insert(q.asText(0));
    }
    const QStringList expectedNames = expected.keys();
    // Non-system tables must be exactly the ones in the file; the loop below still checks each
    // expected table even when this fails.
    EXPECT_EQ(relations, QSet<QString>(expectedNames.begin(), expectedNames.end()));

    for (auto table = expected.cbegin(); table != expected.cend(); ++table) {
        SCOPED_TRACE(table.key().toStdString());
        const QList<ActualColumn> actual = actualColumns(t, table.key());
        const QSet<QString> key = primaryKeyColumns(t, table.key());
        QStringList expectedOrder, actualOrder;
        for (const ExpectedColumn &c : table.value())
            expectedOrder.append(c.name);
        for (const ActualColumn &c : actual)
            actualOrder.append(c.name);
        // ASSERT because the loop below indexes both lists by position; it catches missing, extra
        // and reordered columns alike.
        ASSERT_EQ(actualOrder, expectedOrder);

        QSet<QString> expectedKey;
        for (qsizetype i = 0; i < actual.size(); ++i) {
            const ExpectedColumn &e = table.value().at(i);
            const ActualColumn &a = actual.at(i);
            SCOPED_TRACE(e.name.toStdString());
            EXPECT_TRUE(typeMatches(e.type, a.type))
                << "expected " << e.type.toStdString() << ", found " << a.type.toStdString();
            // Every text and memo column must be WIN1252; other types pass through the default.
            EXPECT_TRUE(a.win1252);
            // required only demands NOT NULL; a column not marked required may still be NOT NULL
            // without failing.
            if (e.required) {
                EXPECT_TRUE(a.notNull);
            }
            if (e.key)
                expectedKey.insert(e.name);
        }
        // Key columns must match exactly in both directions: none missing and none extra.
        EXPECT_EQ(key, expectedKey);
    }
}

// The defaults the database supplies to inserts that leave the columns out.
TEST_F(SchemaTest, ImportRowsAndOptionRowsGetTheirDefaults)
{
    // Left uncommitted; both inserts are read back inside this same transaction.
    Transaction t(database.db());
    // the statement of the portal import, which leaves the counters and STATO out
    executeStatement(t,
                     QStringLiteral("insert into IMPORTAZIONE_ANNUNCI(ID_ANNUNCIO_IMMOBILE,"
                                    "RIFERIMENTO,DATA_AGGIORNAMENTO,N_FOTO,N_VIDEO) values "
                                    "(?, ?, current_timestamp, 4, 1)"),
                     {9001, QStringLiteral("A-17")});
    Query q(t, QStringLiteral("select STATO, N_FOTO_SCARICATE, N_VIDEO_SCARICATI, ELIMINATO "
                              "from IMPORTAZIONE_ANNUNCI where ID_ANNUNCIO_IMMOBILE = 9001"));
    q.execute();
    ASSERT_TRUE(q.next());
    // Null is ruled out separately, so the value 0 below must come from a real default.
    EXPECT_FALSE(q.isNull(0));
    EXPECT_EQ(q.asInt(0), 0);
    EXPECT_EQ(q.asInt(1), 0);
    EXPECT_EQ(q.asInt(2), 0);
    EXPECT_EQ(q.asText(3), QStringLiteral("N"));

    // An options row inserted without AGG_DB must read back as 0.
    executeStatement(t, QStringLiteral("insert into OPZIONI (ID, AUTO_FORM) values (7, 0)"));
    EXPECT_EQ(selectValue(t, QStringLiteral("select AGG_DB from OPZIONI where ID = 7")),
              QVariant(0));
    // The column rejects null: setting it to null on every row throws DbError.
    EXPECT_THROW(executeStatement(t, QStringLiteral("update OPZIONI set AGG_DB = null")), DbError);
}

// Rows the programs insert without a key get one in the order of insertion (their lists are
// read in key order), and photo and video keys never collide with those the programs take
// from the same generator for the rows they key themselves.
struct KeylessCase {
    const char *table;
    const char *keylessInsert;   // :MARKER tells the rows apart
    const char *keyedInsert;     // with :KEY from sharedGenerator, or null
    const char *sharedGenerator; // or null
    const char *readInKeyOrder;  // the markers, by key
    QStringList markers;         // inserted in this order; a keyed row comes before the last one
};

// Labels the case by its table in gtest output.
void PrintTo(const KeylessCase &c, std::ostream *os)
{
    *os << c.table;
}

class KeylessInsertTest : public SchemaTest, public ::testing::WithParamInterface<KeylessCase> {};

TEST_P(KeylessInsertTest, KeysFollowTheOrderOfInsertion)
{
    // One fresh client, listing and request give the parents that the :LISTING and :REQUEST
    // placeholders bind to.
    const KeylessCase &c = GetParam();
    Transaction t(database.db());
    tests::SampleRecords records(t);
    const int client = records.client(QStringLiteral("Rossi Mario"));
    const int listing = records.listing(client);
    const int request = records.request(client);

    // Binds only the parent placeholders the statement names, so one helper serves every insert
    // and read whether it uses :LISTING, :REQUEST or both.
    const auto bindParents = [&](Query &q) {
        if (q.sql().contains(QLatin1String(":LISTING")))
            q.bindInt(QStringLiteral("LISTING"), listing);
        if (q.sql().contains(QLatin1String(":REQUEST")))
            q.bindInt(QStringLiteral("REQUEST"), request);
    };
    // Runs one insert: markers that parse as int bind as integers, others as text, e.g.
    // '3331234567' is too large for int, so toInt fails and it binds as text for EMAIL; KEY is
    // bound only when valid.
    const auto run = [&](const char *sql, const QString &marker, const QVariant &key) {
        Query q(t, QString::fromLatin1(sql));
        bool isNumber = false;
        const int number = marker.toInt(&isNumber);
        q.bind(QStringLiteral("MARKER"), isNumber ? QVariant(number) : QVariant(marker));
        bindParents(q);
        if (key.isValid())
            q.bind(QStringLiteral("KEY"), key);
        q.execute();
    };

    QStringList expected;
    // With a keyed insert, a row marked "program" goes in just before the last keyless row, e.g.
    // c.jpg, a.jpg, program, b.jpg, and expected records that same order.
    for (qsizetype i = 0; i < c.markers.size(); ++i) {
        if (c.keyedInsert && i == c.markers.size() - 1) {
            // Taking a value advances the shared generator; if keyless rows drew their keys
            // elsewhere, b.jpg could sort before program or collide with its key.
            const qint64 taken = generatorValue(t, QString::fromLatin1(c.sharedGenerator));
            run(c.keyedInsert, QStringLiteral("program"), int(taken));
            expected.append(QStringLiteral("program"));
        }
        run(c.keylessInsert, c.markers.at(i), QVariant());
        expected.append(c.markers.at(i));
    }

    // Reads the rows back by key; each key must be positive, and the second column gives the
    // markers in key order.
    Query q(t, QString::fromLatin1(c.readInKeyOrder));
    bindParents(q);
    q.execute();
    QStringList order;
    while (q.next()) {
        EXPECT_GT(q.asInt(0), 0);
        order.append(q.value(1).toString());
    }
    // SampleRecords::request wrote one type and one town row first
    if (order.size() > expected.size())
        order.removeFirst();
    // Both the markers and their order must match, so any row keyed out of insertion order fails.
    EXPECT_EQ(order, expected);
}

// Markers are out of sorted order, e.g. 9, 2, 16, so only ordering by key can reproduce the
// insertion order.
INSTANTIATE_TEST_SUITE_P(
    Schema, KeylessInsertTest,
    ::testing::Values(
        KeylessCase{"PHOTOGALLERY",
                    "insert into PHOTOGALLERY (ID_ANNUNCIO_IMMOBILE, PATH_IMAGE) "
                    "values (:LISTING, :MARKER)",
                    "insert into PHOTOGALLERY (ID_PHOTOGALLERY, ID_ANNUNCIO_IMMOBILE, "
                    "PATH_IMAGE) values (:KEY, :LISTING, :MARKER)",
                    "GEN_PHOTOGALLERY_ID",
                    "select ID_PHOTOGALLERY, PATH_IMAGE from PHOTOGALLERY "
                    "where ID_ANNUNCIO_IMMOBILE = :LISTING order by ID_PHOTOGALLERY",
                    {"c.jpg", "a.jpg", "b.jpg"}},
        KeylessCase{"VIDEOGALLERY",
                    "insert into VIDEOGALLERY (ID_ANNUNCIO_IMMOBILE, TITOLO) "
                    "values (:LISTING, :MARKER)",
                    "insert into VIDEOGALLERY (ID_VIDEOGALLERY, ID_ANNUNCIO_IMMOBILE, TITOLO) "
                    "values (:KEY, :LISTING, :MARKER)",
                    "GEN_VIDEOGALLERY_ID",
                    "select ID_VIDEOGALLERY, TITOLO from VIDEOGALLERY "
                    "where ID_ANNUNCIO_IMMOBILE = :LISTING order by ID_VIDEOGALLERY",
                    {"Esterni", "Cucina", "Giardino"}},
        KeylessCase{"RICHIESTE_TIP_IMMOBILI",
                    "insert into RICHIESTE_TIP_IMMOBILI (ID_RICHIESTA,ID_TIP_IMMOBILE) "
                    "values (:REQUEST, :MARKER)",
                    nullptr,
                    nullptr,
                    "select ID, ID_TIP_IMMOBILE from RICHIESTE_TIP_IMMOBILI "
                    "where ID_RICHIESTA = :REQUEST order by ID",
                    {"9", "2", "16"}},
        KeylessCase{"RICHIESTE_COMUNI",
                    "insert into RICHIESTE_COMUNI (ID_RICHIESTA,ID_COMUNE) "
                    "values (:REQUEST, :MARKER)",
                    nullptr,
                    nullptr,
                    "select ID, ID_COMUNE from RICHIESTE_COMUNI "
                    "where ID_RICHIESTA = :REQUEST order by ID",
                    {"98057", "1001", "200001"}},
        KeylessCase{"RICHIESTE_EMAIL",
                    "insert into RICHIESTE_EMAIL (ID_ANNUNCIO_IMMOBILE, ID_RICHIESTA, DATA_ORA, "
                    "TIPO, EMAIL) values (:LISTING, :REQUEST, current_timestamp, 'E', :MARKER)",
                    nullptr,
                    nullptr,
                    "select ID, EMAIL from RICHIESTE_EMAIL "
                    "where ID_ANNUNCIO_IMMOBILE = :LISTING order by ID",
                    {"b@example.invalid", "3331234567", "a@example.invalid"}}),
    [](const auto &info) { return std::string(info.param.table); });

// RICHIESTE.DATA_ULT_MODIFICA: the database's time unless a statement writes its own.
struct LastChangeCase {
    const char *name;
    QDateTime inserted; // invalid: the insert leaves the column out
    bool update;        // an update follows
    QDateTime updated;  // invalid: the update leaves the column out
    bool expectNow;     // else the last explicit value stays
};

void PrintTo(const LastChangeCase &c, std::ostream *os)
{
    *os << c.name;
}

class LastChangeTest : public SchemaTest, public ::testing::WithParamInterface<LastChangeCase> {};

TEST_P(LastChangeTest, KeepsTheTimeOfTheLastChange)
{
    const LastChangeCase &c = GetParam();
    Transaction t(database.db());
    tests::SampleRecords records(t);
    const int client = records.client(QStringLiteral("Bianchi Anna"));
    // The key is taken without inserting, so each case's own insert decides whether
    // DATA_ULT_MODIFICA is written.
    const int request = int(generatorValue(t, QStringLiteral("GEN_RICHIESTE_ID")));

    // Uses the database's clock, not the local one, so the bounds and the stored time come from
    // the same source.
    const auto now = [&] {
        return selectValue(t, QStringLiteral("select current_timestamp from RDB$DATABASE"))
            .toDateTime();
    };
    // Lower bound for a time the database sets, read before the insert.
    const QDateTime before = now();
    if (c.inserted.isValid())
        executeStatement(t,
                         QStringLiteral("insert into RICHIESTE (ID_RICHIESTA, ID_CLIENTE, "
                                        "DATA_ULT_MODIFICA) values (?, ?, ?)"),
                         {request, client, c.inserted});
    else
        executeStatement(t,
                         QStringLiteral("insert into RICHIESTE (ID_RICHIESTA, ID_CLIENTE) "
                                        "values (?, ?)"),
                         {request, client});
    if (c.update) {
        if (c.updated.isValid())
            executeStatement(t,
                             QStringLiteral("update RICHIESTE set FONTE = 'Portale', "
                                            "DATA_ULT_MODIFICA = ? where ID_RICHIESTA = ?"),
                             {c.updated, request});
        else
            executeStatement(t,
                             QStringLiteral("update RICHIESTE set FONTE = 'Vetrina' "
                                            "where ID_RICHIESTA = ?"),
                             {request});
    }
    // Upper bound, read after the update if there is one.
    const QDateTime after = now();

    const QDateTime stored = selectValue(t,
                                         QStringLiteral("select DATA_ULT_MODIFICA from RICHIESTE "
                                                        "where ID_RICHIESTA = ?"),
                                         {request})
                                 .toDateTime();
    // In every case the column must end up set.
    ASSERT_TRUE(stored.isValid());
    if (c.expectNow) {
        EXPECT_GE(stored, before);
        EXPECT_LE(stored, after);
    } else {
        // The last explicit value wins: the update's when it wrote one, else the insert's, e.g.
        // InsertByTheImport keeps kPortalTime.
        EXPECT_EQ(stored, c.update && c.updated.isValid() ? c.updated : c.inserted);
    }
}

// Fixed import times, well away from the current time, so a time stamped by the database cannot
// equal them.
const QDateTime kPortalTime(QDate(2009, 3, 14), QTime(16, 20, 5));
const QDateTime kLaterPortalTime(QDate(2011, 7, 1), QTime(8, 0, 0));

// UpdateByTheDesk expects the database time even though its insert gave kPortalTime, because its
// update leaves the column out.
INSTANTIATE_TEST_SUITE_P(
    Schema, LastChangeTest,
    ::testing::Values(LastChangeCase{"InsertByTheDesk", {}, false, {}, true},
                      LastChangeCase{"InsertByTheImport", kPortalTime, false, {}, false},
                      LastChangeCase{"UpdateByTheDesk", kPortalTime, true, {}, true},
                      LastChangeCase{"UpdateByTheImport", kPortalTime, true, kLaterPortalTime,
                                     false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SchemaTest, AppointmentWithoutListingOrRequestIsStored)
{
    Transaction t(database.db());
    tests::SampleRecords records(t);
    // Both links are invalid, so both are bound as null.
    const QString id = records.appointment(QVariant(), QVariant());
    // Committed so that the separate read-only transaction below can see the row.
    t.commit();

    Transaction r(database.db(), TransactionMode::ReadOnly);
    Query q(r, QStringLiteral("select ID_ANNUNCIO_IMMOBILE, ID_RICHIESTA from APPUNTAMENTI "
                              "where ID = ?"));
    q.bindText(0, id);
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.isNull(0));
    EXPECT_TRUE(q.isNull(1));
}

TEST_F(SchemaTest, AccentedLettersAndTheEuroSignRoundTripAsSingleBytes)
{
    // Curly quotes, the en dash and the euro sign each take one byte in Windows-1252 but none in
    // Latin-1, so they test the character set as well as the accents.
    const QString name = QStringLiteral("Società “Città di Castello” – perché sì");
    // CR LF in the memo must survive unchanged as well.
    const QString note = QStringLiteral("Caparra 5.000 € già versata.\r\nÀ saldo: 1.200 €");
    {
        Transaction t(database.db());
        executeStatement(t,
                         QStringLiteral("insert into CLIENTI (ID_CLIENTE, DESCR, NOTE) "
                                        "values (1, ?, ?)"),
                         {name, note});
        // Committed, then read in a new transaction, so the text really goes through storage.
        t.commit();
    }
    Transaction t(database.db(), TransactionMode::ReadOnly);
    Query q(t, QStringLiteral("select DESCR, NOTE, octet_length(DESCR) from CLIENTI "
                              "where ID_CLIENTE = 1"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asText(0), name);
    EXPECT_EQ(q.asText(1), note);
    EXPECT_EQ(q.asInt(2), name.size()); // one byte per character: stored as Windows-1252
}

// The listing editor marks its client as an owner while other seats add listings for the
// same client: a listing insert must not wait for the client row (the foreign key only
// reads its key).
TEST_F(SchemaTest, ListingCanBeAddedWhileItsClientRowIsBeingChanged)
{
    int client = 0;
    {
        Transaction t(database.db());
        // The client is committed first, so both later transactions see it.
        client = tests::SampleRecords(t).client(QStringLiteral("Verdi Luca"));
        t.commit();
    }
    Transaction editor(database.db());
    // editor changes the client row and keeps its transaction open, holding that change.
    executeStatement(
        editor, QStringLiteral("UPDATE CLIENTI SET PROPRIETARIO='S' WHERE ID_CLIENTE=?"), {client});
    // A second transaction inserts child rows that refer to the same client; EXPECT_NO_THROW fails
    // if either insert errors on the changed row instead of going through.
    Transaction other(database.db());
    EXPECT_NO_THROW(tests::SampleRecords(other).listing(client));
    EXPECT_NO_THROW(tests::SampleRecords(other).request(client));
    // other commits while editor still holds its change; editor commits last.
    other.commit();
    editor.commit();
}

} // namespace
