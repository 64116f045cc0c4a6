/*
 * Builds the exception, keeping the text as UTF-8 for what() and the HTTP details beside it.
 */
#include "platform/net/NetError.h"

#include <utility>

namespace platform::net {

NetError::NetError(Kind kind, const QString &message, int httpStatus, QByteArray body)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_httpStatus(httpStatus),
      m_body(std::move(body))
{
}

} // namespace platform::net
