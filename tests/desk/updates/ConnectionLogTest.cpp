/*
 * Tests ConnectionLog. line() puts a given time of day in front as hh.mm.ss and a colon; append()
 * both records a timed line and sets the status, while setStatus() changes only the status.
 */
#include "desk/updates/ConnectionLog.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

using desk::updates::ConnectionLog;

TEST(ConnectionLog, LinesStartWithTheTimeOfDayInDottedForm)
{
    // Single-digit fields are zero-padded: 9:05:07 becomes 09.05.07.
    EXPECT_EQ(ConnectionLog::line(QTime(9, 5, 7), QStringLiteral("VersioneCorrente in corso...")),
              QStringLiteral("09.05.07: VersioneCorrente in corso..."));
    EXPECT_EQ(ConnectionLog::line(QTime(23, 59, 0), QStringLiteral("x")),
              QStringLiteral("23.59.00: x"));
}

TEST(ConnectionLog, AppendSetsTheStatusAndKeepsTheLineWhileSetStatusDoesNot)
{
    ConnectionLog log;
    QSignalSpy lines(&log, &ConnectionLog::lineAppended);
    QSignalSpy status(&log, &ConnectionLog::statusChanged);
    log.append(QStringLiteral("NuovoUpdate in corso..."));
    log.setStatus(QStringLiteral("NuovoUpdate non riuscita (errore x)"));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d: NuovoUpdate in corso"
                                                  "\\.\\.\\.$"))
                    .match(log.lines().first())
                    .hasMatch())
        << qPrintable(log.lines().first());
    EXPECT_EQ(log.status(), QStringLiteral("NuovoUpdate non riuscita (errore x)"));
    EXPECT_EQ(lines.size(), 1);
    // Two status signals, one from append() and one from setStatus(); lineAppended comes only from
    // append().
    EXPECT_EQ(status.size(), 2);
}
