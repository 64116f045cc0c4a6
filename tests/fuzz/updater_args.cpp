// The updater's command line: the one argument the main program passes, the new program's
// path, loses at most one pair of double quotes around it (and the blanks outside them);
// anything else in it stays as it is, so no quoting trick changes which file is installed.
#include "FuzzCheck.h"

#include "updater/UpdaterJob.h"

using updater::UpdaterJob;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString argument =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = UpdaterJob::unquoted(argument);
    if (path == argument)
        return 0;
    const QString trimmed = argument.trimmed();
    FUZZ_CHECK(trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('"')) &&
               trimmed.endsWith(QLatin1Char('"')));
    FUZZ_CHECK(QLatin1Char('"') + path + QLatin1Char('"') == trimmed);
    FUZZ_CHECK(argument.contains(path));
    return 0;
}
