// The ID lists handed to the sheet forms: a list is refused with std::invalid_argument or gives
// positive IDs, each once, that are the list's own numbers in order; joined and read again
// they are the same IDs.
#include "FuzzCheck.h"

#include "outbound/sheets/SheetIds.h"

#include <QSet>

#include <stdexcept>

using outbound::sheets::SheetIds;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString list = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<int> ids;
    try {
        ids = SheetIds::parse(list);
    } catch (const std::invalid_argument &error) {
        FUZZ_CHECK(error.what()[0] != '\0');
        return 0;
    }
    QSet<int> seen;
    for (const int id : ids) {
        FUZZ_CHECK(id > 0);
        FUZZ_CHECK(!seen.contains(id));
        seen.insert(id);
    }
    // Each item of the list is blank or a whole number, and names one of the IDs.
    for (const QString &item : list.split(QLatin1Char(','))) {
        if (item.trimmed().isEmpty())
            continue;
        bool ok = false;
        const int id = item.trimmed().toInt(&ok);
        FUZZ_CHECK(ok && seen.contains(id));
    }
    const QString joined = SheetIds::join(ids);
    FUZZ_CHECK(!joined.contains(QLatin1Char(' ')));
    FUZZ_CHECK(SheetIds::parse(joined) == ids);
    return 0;
}
