/*
 * Tests safeLeafName, which turns a name sent by the server into the last path component to save
 * under, or refuses it.
 */
#include "platform/exchange/SafeFileName.h"

#include <gtest/gtest.h>

using platform::exchange::safeLeafName;

// Slash and backslash both separate components. Empty, dot, double-dot and trailing-separator
// leaves are refused. The whole name is also refused when any part holds a control character, DEL,
// a C1 character, a bar, a section sign or letters such as Ł. à is kept.
TEST(SafeFileName, ServerNamesAreReducedToASafeLeafOrRefused)
{
    const struct {
        QString server;
        QString leaf; // empty: refused
    } cases[] = {
        {QStringLiteral("agg_6.sql"), QStringLiteral("agg_6.sql")},
        {QStringLiteral("aggiornamenti/agg_6.sql"), QStringLiteral("agg_6.sql")},
        {QStringLiteral("C:\\Server\\Zelk 2.exe"), QStringLiteral("Zelk 2.exe")},
        {QStringLiteral("/etc/../../root/.bashrc"), QStringLiteral(".bashrc")},
        {QStringLiteral("città.sql"), QStringLiteral("città.sql")},
        {QString(), QString()},
        {QStringLiteral("."), QString()},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("dir/.."), QString()},
        {QStringLiteral("a\\.."), QString()},
        {QStringLiteral("dir/"), QString()},
        {QStringLiteral("a\nb"), QString()},
        {QStringLiteral("a\tb"), QString()},
        {QStringLiteral("a\x7f"), QString()},
        {QString(QChar(0x81)), QString()},
        {QStringLiteral("a|b"), QString()},
        // The whole name goes back in a command: what follows the last "/" is not enough.
        {QStringLiteral("x|/home/u/.bashrc|/agg_6.sql"), QString()},
        {QStringLiteral("x|/opt/zelk/Zelk|"), QString()},
        {QStringLiteral("dir\u00A7x/a.sql"), QString()},
        {QStringLiteral("dir\r/a.sql"), QString()},
        {QStringLiteral("\u0141\u00F3d\u017A/a.sql"), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(safeLeafName(c.server), c.leaf) << qPrintable(c.server);
}
