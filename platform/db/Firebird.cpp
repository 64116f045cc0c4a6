#include "Firebird.h"

#include "DbError.h"

#include "platform/text/Cp1252.h"

#include <ibase.h>

#include <cerrno>
#include <vector>

namespace platform::db::fb {

namespace {

// The embedded engine keeps threads of its own: shut it down in order before the process
// ends, or exit can hang waiting for them.
struct ClientShutdown {
    ~ClientShutdown() { fb_shutdown(0, fb_shutrsn_app_stopped); }
};

} // namespace

Firebird::IMaster *master()
{
    static Firebird::IMaster *m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil *util()
{
    static Firebird::IUtil *u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider *provider()
{
    static Firebird::IProvider *p = master()->getDispatcher();
    static ClientShutdown shutdown;
    return p;
}

void rethrow(const Firebird::FbException &error)
{
    Firebird::IStatus *status = error.getStatus();
    std::vector<char> buffer(4096);
    const unsigned length = util()->formatStatus(buffer.data(), unsigned(buffer.size()), status);
    const QString message = text::decodeCp1252(buffer.data(), qsizetype(length)).trimmed();
    const intptr_t *vector = status->getErrors();
    long gds = 0;
    bool lockConflict = false;
    QString objectName;
    bool openFailed = false;
    DbError::FileRefusal fileRefusal = DbError::FileRefusal::None;
    // Walk the clusters of the status vector: a conflict may come as the first code
    // ("deadlock") with its reason after it ("update conflicts with concurrent update"); a
    // file the engine cannot use comes as isc_io_error with the failed step after it, and the
    // system's error number after a failed open.
    for (const intptr_t *p = vector; p && *p != isc_arg_end; p += 2) {
        const intptr_t kind = p[0];
        if (kind == isc_arg_gds) {
            const long code = long(p[1]);
            if (gds == 0)
                gds = code;
            if (code == isc_deadlock || code == isc_update_conflict || code == isc_lock_conflict)
                lockConflict = true;
            if (code == isc_io_open_err || code == isc_io_access_err)
                openFailed = true;
            if (code == isc_already_opened)
                fileRefusal = DbError::FileRefusal::InUseByAnotherEngine;
        } else if (kind == isc_arg_unix) {
            if (openFailed && (p[1] == EACCES || p[1] == EPERM))
                fileRefusal = DbError::FileRefusal::AccessDenied;
        } else if (kind == isc_arg_cstring) {
            // (kind, length, text): one word more than the other clusters
            if (objectName.isEmpty())
                objectName =
                    text::decodeCp1252(reinterpret_cast<const char *>(p[2]), qsizetype(p[1]));
            ++p;
        } else if (kind == isc_arg_string && objectName.isEmpty()) {
            const char *name = reinterpret_cast<const char *>(p[1]);
            objectName = text::decodeCp1252(name, qsizetype(qstrlen(name)));
        }
    }
    const int sqlCode = vector ? int(isc_sqlcode(reinterpret_cast<const ISC_STATUS *>(vector))) : 0;
    throw DbError::fromEngine(message, gds, sqlCode, lockConflict, objectName, fileRefusal);
}

ParameterBlock::ParameterBlock(unsigned kind)
{
    m_builder = call([&](auto *st) { return util()->getXpbBuilder(st, kind, nullptr, 0); });
}

ParameterBlock::~ParameterBlock()
{
    if (m_builder)
        m_builder->dispose();
}

void ParameterBlock::tag(unsigned char t)
{
    call([&](auto *st) { m_builder->insertTag(st, t); });
}

void ParameterBlock::integer(unsigned char t, int value)
{
    call([&](auto *st) { m_builder->insertInt(st, t, value); });
}

void ParameterBlock::string(unsigned char t, const QByteArray &value)
{
    call([&](auto *st) { m_builder->insertString(st, t, value.constData()); });
}

const unsigned char *ParameterBlock::data()
{
    return call([&](auto *st) { return m_builder->getBuffer(st); });
}

unsigned ParameterBlock::size()
{
    return call([&](auto *st) { return m_builder->getBufferLength(st); });
}

} // namespace platform::db::fb
