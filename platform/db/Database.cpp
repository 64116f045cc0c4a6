/*
 * Opens, closes and creates Firebird attachments through the fb helpers, and keeps the open
 * attachment and its settings in Database::Impl. open refuses any database whose SQL dialect, read
 * back through getInfo, is not 1, and frees the attachment on that path. close rolls back each
 * transaction still registered in Impl and then detaches. Wherever detach throws, release frees
 * the interface object instead.
 */
#include "Database.h"

#include "DbError.h"
#include "Internals.h"

#include "platform/text/Cp1252.h"

#include <ibase.h>

#include <QDebug>
#include <QRegularExpression>

namespace platform::db {

namespace {

// QByteArray(const char *) stops at the terminating NUL, so seven bytes are sent as the connection
// character set and as the default character set of a new database.
constexpr unsigned char kCharsetName[] = "WIN1252";

int databaseDialect(Firebird::IAttachment *attachment)
{
    // The answer is one item byte, a two-byte little-endian length and the value: a dialect-1
    // database answers isc_info_db_sql_dialect, 1, 0, 1, which gives length 1 and value 1.
    const unsigned char items[] = {isc_info_db_sql_dialect, isc_info_end};
    unsigned char buffer[32] = {};
    fb::call(
        [&](auto *st) { attachment->getInfo(st, sizeof(items), items, sizeof(buffer), buffer); });
    // Any other first byte gives 0, which open then refuses as "dialetto SQL 0".
    if (buffer[0] != isc_info_db_sql_dialect)
        return 0;
    const int length = buffer[1] | (buffer[2] << 8);
    return int(isc_portable_integer(buffer + 3, short(length)));
}

} // namespace

Firebird::IAttachment *Database::Impl::requireAttachment() const
{
    if (!attachment)
        throw DbError(QStringLiteral("Il database non è aperto."));
    return attachment;
}

bool isPlainIdentifier(const QString &name)
{
    // A letter followed by at most 62 letters, digits, '_' or '$', so 63 characters at most:
    // "AZ_RAGSOC" matches, while "1A" and names with blanks or quotes do not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return re.match(name).hasMatch();
}

Database::Database() : m_impl(std::make_unique<Impl>()) {}

Database::~Database()
{
    close();
}

void Database::open(const ConnectionSettings &settings)
{
    // Closing first means that opening again rolls back the old attachment's open transactions and
    // detaches it.
    close();
    // Names, password and path travel as UTF-8 (Linux file names are UTF-8); only the
    // data itself is WIN1252.
    fb::ParameterBlock dpb(Firebird::IXpbBuilder::DPB);
    dpb.tag(isc_dpb_utf8_filename);
    dpb.string(isc_dpb_user_name, settings.user.toUtf8());
    dpb.string(isc_dpb_password, settings.password.toUtf8());
    dpb.string(isc_dpb_lc_ctype, QByteArray(reinterpret_cast<const char *>(kCharsetName)));
    // This sets the client's dialect; the database's own dialect is read and checked after
    // attaching.
    dpb.integer(isc_dpb_sql_dialect, 1);
    const QByteArray path = settings.connectionString.toUtf8();
    Firebird::IAttachment *attachment = fb::call([&](auto *st) {
        return fb::provider()->attachDatabase(st, path.constData(), dpb.size(), dpb.data());
    });
    // The attachment is not yet in m_impl, so a failing getInfo must release it here or it would
    // leak.
    const int dialect = [&] {
        try {
            return databaseDialect(attachment);
        } catch (...) {
            attachment->release();
            throw;
        }
    }();
    if (dialect != 1) {
        fb::Status status;
        try {
            attachment->detach(status.get());
        } catch (const Firebird::FbException &) {
            attachment->release();
        }
        throw DbError(QStringLiteral("Il database usa il dialetto SQL %1; il programma richiede "
                                     "un database in dialetto SQL 1.")
                          .arg(dialect));
    }
    // Stored only after every check, so a failed open leaves the Database closed: the close call
    // above has already run.
    m_impl->attachment = attachment;
    m_impl->settings = settings;
}

void Database::close()
{
    if (!m_impl->attachment)
        return;
    // Transactions still open are rolled back: what must stay is committed by its owner.
    for (Transaction::Impl *t : std::set<Transaction::Impl *>(m_impl->transactions)) {
        if (t->handle) {
            qDebug() << "platform::db: rolling back a transaction left open at close";
            // The transaction's cursors are dropped before its rollback.
            t->dropCursors();
            fb::Status status;
            try {
                t->handle->rollback(status.get());
            } catch (const Firebird::FbException &) {
                t->handle->release();
            }
            t->handle = nullptr;
        }
        // Statements are forgotten for every registered transaction, also for one whose handle is
        // already null.
        t->forgetStatements();
    }
    fb::Status status;
    try {
        m_impl->attachment->detach(status.get());
    } catch (const Firebird::FbException &) {
        m_impl->attachment->release();
    }
    // A null attachment makes isOpen false and a later close, such as the destructor's, do
    // nothing.
    m_impl->attachment = nullptr;
}

bool Database::isOpen() const
{
    return m_impl->attachment != nullptr;
}

const ConnectionSettings &Database::settings() const
{
    return m_impl->settings;
}

void Database::create(const QString &path, const QString &user, const QString &password,
                      int pageSize)
{
    fb::ParameterBlock dpb(Firebird::IXpbBuilder::DPB);
    dpb.tag(isc_dpb_utf8_filename);
    dpb.string(isc_dpb_user_name, user.toUtf8());
    dpb.string(isc_dpb_password, password.toUtf8());
    dpb.integer(isc_dpb_page_size, pageSize);
    dpb.integer(isc_dpb_sql_dialect, 1);
    dpb.string(isc_dpb_set_db_charset, QByteArray(reinterpret_cast<const char *>(kCharsetName)));
    dpb.string(isc_dpb_lc_ctype, QByteArray(reinterpret_cast<const char *>(kCharsetName)));
    const QByteArray file = path.toUtf8();
    Firebird::IAttachment *attachment = fb::call([&](auto *st) {
        return fb::provider()->createDatabase(st, file.constData(), dpb.size(), dpb.data());
    });
    // The new database is detached at once; the caller opens it through open.
    fb::call([&](auto *st) { attachment->detach(st); });
}

} // namespace platform::db
