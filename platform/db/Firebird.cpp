#include "Firebird.h"

#include "DbError.h"

#include "platform/text/Cp1252.h"

#include <ibase.h>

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
    QString message = text::decodeCp1252(buffer.data(), qsizetype(length)).trimmed();
    const intptr_t *vector = status->getErrors();
    long gds = 0;
    if (vector && vector[0] == isc_arg_gds)
        gds = long(vector[1]);
    const int sqlCode = vector ? int(isc_sqlcode(reinterpret_cast<const ISC_STATUS *>(vector))) : 0;
    throw DbError(message, gds, sqlCode);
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
