/*
 * Keeps the message as UTF-8 in runtime_error, which message() decodes back.
 */
#include "platform/firewall/FirewallError.h"

namespace platform::firewall {

FirewallError::FirewallError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString()), m_kind(kind)
{
}

} // namespace platform::firewall
