/*
 * Keeps the message as UTF-8 bytes, which message() decodes back.
 */
#include "platform/export/ExportError.h"

namespace platform::gridexport {

ExportError::ExportError(const QString &message) : std::runtime_error(message.toStdString()) {}

} // namespace platform::gridexport
