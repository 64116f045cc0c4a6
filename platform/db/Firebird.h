#pragma once
// Internal to platform/db: the Firebird client's entry points and error conversion.

#include <firebird/Interface.h>

#include <QByteArray>

#include <utility>

namespace platform::db::fb {

Firebird::IMaster *master();
Firebird::IUtil *util();
Firebird::IProvider *provider();

// Converts the client's exception into our DbError, with Firebird's formatted message.
[[noreturn]] void rethrow(const Firebird::FbException &error);

// A status vector that throws on error, released on scope exit.
class Status {
public:
    Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}
    ~Status() { m_status->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::ThrowStatusWrapper *operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper *get() { return &m_wrapper; }

private:
    Firebird::IStatus *m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

// Runs f with a fresh status; a Firebird error leaves as DbError.
template <class F> auto call(F &&f)
{
    Status status;
    try {
        return std::forward<F>(f)(status.get());
    } catch (const Firebird::FbException &e) {
        rethrow(e);
    }
}

// Builds a DPB or TPB with the client's builder.
class ParameterBlock {
public:
    explicit ParameterBlock(unsigned kind);
    ~ParameterBlock();
    void tag(unsigned char tag);
    void integer(unsigned char tag, int value);
    void string(unsigned char tag, const QByteArray &value);
    const unsigned char *data();
    unsigned size();

private:
    Firebird::IXpbBuilder *m_builder = nullptr;
};

} // namespace platform::db::fb
