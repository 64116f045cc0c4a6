#include "desk/common/ExceptionBoundary.h"

#include "desk/common/ProgramFiles.h"
#include "desk/common/Prompter.h"

#include <QtGlobal>

namespace desk::common {

namespace {

const char *const kUnknownError = "Si è verificato un errore imprevisto.";

} // namespace

QString exceptionText(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        return text.isEmpty() ? QString::fromUtf8(kUnknownError) : text;
    } catch (...) {
    }
    return QString::fromUtf8(kUnknownError);
}

void reportException(const std::exception_ptr &error) noexcept
{
    QString text;
    try {
        text = exceptionText(error);
        qWarning("Zelk: %s", qUtf8Printable(text));
        prompter().error(QString::fromUtf8(kApplicationTitle), text);
    } catch (...) {
        // The box itself failed (out of memory, a broken prompter): the log line above is all
        // that can be done; throwing from here would end the program.
        qCritical("Zelk: the error box could not be shown");
    }
}

} // namespace desk::common
