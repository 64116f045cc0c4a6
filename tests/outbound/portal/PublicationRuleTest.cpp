/*
 * Checks publicationAction over a table of ComparisonRow cases that pair a local listing and a
 * portal listing, or have only one side. Each case names the action expected for that pairing:
 * delete, leave alone, send as new, or send as changed. The name of each case is streamed with the
 * check, so a failure shows which pairing went wrong.
 */
#include "outbound/portal/PublicationRule.h"

#include <gtest/gtest.h>

using outbound::portal::ComparisonRow;
using outbound::portal::PublicationAction;
using outbound::portal::publicationAction;

namespace {

// One shared timestamp, so rows built by both() have equal dates on the two sides.
const QDateTime kDay(QDate(2009, 3, 25), QTime(17, 45));

// A listing present on both sides with equal date and reference and not deleted on the portal.
// With the default history 10 it matches portalId 10, so both(11) looks as if it had been sent
// under another id.
ComparisonRow both(qint32 history = 10)
{
    ComparisonRow row;
    row.localId = 1;
    row.historyId = history;
    row.localDate = kDay;
    row.localReference = QStringLiteral("V-1");
    row.portalId = 10;
    row.portalDate = kDay;
    row.portalReference = QStringLiteral("V-1");
    row.portalDeleted = QStringLiteral("N");
    return row;
}

TEST(PublicationRule, EachRowGetsItsAction)
{
    ComparisonRow onlyPortal;
    onlyPortal.portalId = 10;
    onlyPortal.portalDeleted = QStringLiteral("N");
    ComparisonRow deletedOnlyPortal = onlyPortal;
    deletedOnlyPortal.portalDeleted = QStringLiteral("S");
    ComparisonRow onlyLocal;
    onlyLocal.localId = 1;
    ComparisonRow laterHere = both();
    laterHere.localDate = kDay.addSecs(1);
    ComparisonRow laterThere = both();
    laterThere.portalDate = kDay.addSecs(1);
    ComparisonRow otherCase = both();
    // Only the case of the reference differs and the row still counts as Changed, so references
    // are compared case-sensitively.
    otherCase.portalReference = QStringLiteral("v-1");
    ComparisonRow noLocalDate = both();
    // With no local date the row is left alone even though it is present on both sides.
    noLocalDate.localDate = {};
    // Before: a listing deleted on the portal and publishable again here stayed deleted there.
    ComparisonRow reactivated = both();
    // Deleted on the portal but still present here: the row counts as Changed so that it is sent
    // again.
    reactivated.portalDeleted = QStringLiteral("S");

    const struct {
        const char *name;
        ComparisonRow row;
        PublicationAction action;
    } cases[] = {
        {"active on the portal only", onlyPortal, PublicationAction::Delete},
        {"deleted on the portal only", deletedOnlyPortal, PublicationAction::None},
        {"local only", onlyLocal, PublicationAction::New},
        {"same on both sides", both(), PublicationAction::None},
        {"sent under another id", both(11), PublicationAction::Changed},
        {"changed here later", laterHere, PublicationAction::Changed},
        {"changed there later", laterThere, PublicationAction::None},
        {"reference in another case", otherCase, PublicationAction::Changed},
        {"no local date", noLocalDate, PublicationAction::None},
        {"re-activated here", reactivated, PublicationAction::Changed},
    };
    for (const auto &c : cases)
        EXPECT_EQ(publicationAction(c.row), c.action) << c.name;
}

} // namespace
