// A file name from the exchange server, and the server paths the publication builds: the
// leaf kept is the name's own last part, never holds a separator, a control character or "|",
// is neither "." nor ".."; the leaf of a safe leaf is itself. A name is refused only for a
// reason: its last part empty or a dot, or anywhere in it a control character or what a
// command field cannot hold (the whole name goes back to the server). A server path is the agency's
// folder, the listing's folder and the file, and its folders read back as the ids.
#include "FuzzCheck.h"

#include "platform/exchange/PortalCommand.h"
#include "platform/exchange/PortalServerPaths.h"
#include "platform/exchange/SafeFileName.h"

#include <QStringList>

using namespace platform::exchange;

namespace {

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const qint64 agency = qint64(in.u32() & 0x7FFFFFFF);
    const qint64 listing = qint64(in.u32() & 0x7FFFFFFF);
    QString name;
    const QByteArray raw = in.rest();
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
        name += QChar(char16_t(uint8_t(raw[i]) << 8 | uint8_t(raw[i + 1])));

    const QString leaf = safeLeafName(name);
    if (!leaf.isEmpty()) {
        FUZZ_CHECK(!leaf.contains(QLatin1Char('/')) && !leaf.contains(QLatin1Char('\\')));
        FUZZ_CHECK(!leaf.contains(QLatin1Char('|')));
        FUZZ_CHECK(leaf != QLatin1String(".") && leaf != QLatin1String(".."));
        for (const QChar c : leaf)
            FUZZ_CHECK(!isControl(c));
        FUZZ_CHECK(name.endsWith(leaf));
        const qsizetype cut = name.size() - leaf.size();
        FUZZ_CHECK(cut == 0 || name[cut - 1] == QLatin1Char('/') ||
                   name[cut - 1] == QLatin1Char('\\'));
        FUZZ_CHECK(safeLeafName(leaf) == leaf);
        FUZZ_CHECK(PortalCommand::isSendable(name));
        for (const QChar c : name)
            FUZZ_CHECK(!isControl(c));
    } else {
        const qsizetype cut =
            qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
        const QString last = name.mid(cut + 1);
        bool unsafe = last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..") ||
                      !PortalCommand::isSendable(name);
        for (const QChar c : name)
            unsafe = unsafe || isControl(c);
        FUZZ_CHECK(unsafe);
    }

    const QString file = leaf.isEmpty() ? QStringLiteral("foto.jpg") : leaf;
    for (const QString &path : {PortalServerPaths::mediaFile(agency, file),
                                PortalServerPaths::xmlFile(agency, listing, file)}) {
        const QStringList parts = path.split(QLatin1Char('\\'));
        FUZZ_CHECK(parts.size() == 3);
        FUZZ_CHECK(parts[0].size() >= 4 && parts[1].size() >= 8);
        bool ok = false;
        FUZZ_CHECK(parts[0].toLongLong(&ok) == agency && ok);
        FUZZ_CHECK(parts[2] == file);
        FUZZ_CHECK(!path.contains(QLatin1Char('/')));
    }
    bool ok = false;
    FUZZ_CHECK(PortalServerPaths::xmlFile(agency, listing, file)
                       .split(QLatin1Char('\\'))[1]
                       .toLongLong(&ok) == listing &&
               ok);
    FUZZ_CHECK(PortalServerPaths::mediaFile(agency, file).split(QLatin1Char('\\'))[1] ==
               QLatin1String("00000000"));
    return 0;
}
