/*
 * Builds the exception's what() text from the message, encoded as UTF-8.
 */
#include "platform/filesecurity/FileSecurityError.h"

namespace platform::filesecurity {

FileSecurityError::FileSecurityError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

} // namespace platform::filesecurity
