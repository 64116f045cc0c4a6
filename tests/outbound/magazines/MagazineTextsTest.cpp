// The plain parts of the magazine windows: the drag text, the list's sort, the checks, the
// mail's texts and the photo names.
#include "outbound/magazines/MagazineChecks.h"
#include "outbound/magazines/MagazineMailText.h"
#include "outbound/magazines/MagazineRecord.h"
#include "outbound/magazines/MagazineSort.h"

#include "desk/common/ListingDragText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using desk::common::ListingDragText;
using namespace outbound::magazines;

namespace {

// One drag text and the fields its parse must return.
struct DragCase {
    const char *text;
    int id;
    const char *reference;
    int rooms;
    const char *town;
    const char *photo;
};

// Lets GoogleTest print a failing parameter as its raw text rather than as the struct's bytes.
void PrintTo(const DragCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class DragTextCases : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragTextCases, ReadsTheFieldsOfTheListingSearchesDrag)
{
    const DragCase &c = GetParam();
    const ListingDragText drag = ListingDragText::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(drag.listingId, c.id);
    EXPECT_EQ(drag.reference, QString::fromUtf8(c.reference));
    EXPECT_EQ(drag.rooms, c.rooms);
    EXPECT_EQ(drag.town, QString::fromUtf8(c.town));
    EXPECT_EQ(drag.photo, QString::fromUtf8(c.photo));
}

// Several rules are covered. An empty rooms field reads 0 and an empty town stays empty. A
// non-numeric or negative id reads 0 while the other fields are still parsed. A lone number gives
// only the id, with photo N. A newline after the final S still reads S.
INSTANTIATE_TEST_SUITE_P(
    Texts, DragTextCases,
    ::testing::Values(
        DragCase{"152|A123|3|Bologna|S", 152, "A123", 3, "Bologna", "S"},
        DragCase{"152|A123|3|Bologna|N", 152, "A123", 3, "Bologna", "N"},
        // Not a whole number of rooms reads 0; the listing's stored value is shown anyway.
        DragCase{"7|V-12/B|2,5|Forlì|S", 7, "V-12/B", 0, "Forlì", "S"},
        DragCase{"7|V-12|||S", 7, "V-12", 0, "", "S"},
        // Regression: a "|" inside the reference or the town shifted every later field.
        DragCase{"31|AB|12|4|San Lazzaro|S", 31, "AB|12", 4, "San Lazzaro", "S"},
        DragCase{"31|AB|4|Ozzano|dell'Emilia|S", 31, "AB", 4, "Ozzano|dell'Emilia", "S"},
        DragCase{"31|A|B|4|X|Y|S", 31, "A|B", 4, "X|Y", "S"},
        // Regression: anything but "S" as the photo flag is "N".
        DragCase{"9|R1|3|Imola|s", 9, "R1", 3, "Imola", "N"},
        DragCase{"9|R1|3|Imola|X", 9, "R1", 3, "Imola", "N"},
        DragCase{"9|R1|3|Imola|", 9, "R1", 3, "Imola", "N"},
        DragCase{"9|R1|3|Imola|S\n", 9, "R1", 3, "Imola", "S"},
        // Not a listing: the drop is ignored.
        DragCase{"abc|R1|3|Imola|S", 0, "R1", 3, "Imola", "S"}, DragCase{"", 0, "", 0, "", "N"},
        DragCase{"-4|R1|3|Imola|S", 0, "R1", 3, "Imola", "S"}, DragCase{"12", 12, "", 0, "", "N"}),
    [](const ::testing::TestParamInfo<DragCase> &info) {
        // The texts hold characters GoogleTest does not accept in test names, so each case is
        // named by its index.
        return "Text" + std::to_string(info.index);
    });

TEST(ListingDragTextTest, WhatTheListingSearchComposesIsReadBack)
{
    // compose joins the fields with '|' and leaves the one inside the reference as it is; parse
    // still recovers AB|12.
    const QString text = ListingDragText::compose(QStringLiteral("152"), QStringLiteral("AB|12"),
                                                  QStringLiteral("3"), QStringLiteral("Bologna"),
                                                  QStringLiteral("S"));
    EXPECT_EQ(text, QStringLiteral("152|AB|12|3|Bologna|S"));
    const ListingDragText drag = ListingDragText::parse(text);
    EXPECT_EQ(drag.listingId, 152);
    EXPECT_EQ(drag.reference, QStringLiteral("AB|12"));
    EXPECT_EQ(drag.rooms, 3);
    EXPECT_EQ(drag.town, QStringLiteral("Bologna"));
    EXPECT_EQ(drag.photo, QStringLiteral("S"));
}

// Clicks on one column cycle through ascending, descending, and back to the DESCRIZIONE default.
// Clicking another column keeps the current direction.
TEST(MagazineSortTest, TitleClicksGoAscendingDescendingAndBackToNameOrder)
{
    // These names are the columns the sort accepts; any other name leaves the order and markers
    // unchanged.
    MagazineSort sort({"DESCRIZIONE", "TELEFONO", "FAX", "NOTE"});
    sort.reset();
    EXPECT_EQ(sort.orderBy(), QStringLiteral("order by DESCRIZIONE"));
    const struct {
        const char *click;
        const char *orderBy;
        desk::common::SortMarker marker;
    } steps[] = {
        {"FAX", "order by FAX", desk::common::SortMarker::Up},
        {"FAX", "order by FAX desc", desk::common::SortMarker::Down},
        {"FAX", "order by DESCRIZIONE", desk::common::SortMarker::None},
        {"FAX", "order by FAX", desk::common::SortMarker::Up},
        // Another column keeps the direction.
        {"TELEFONO", "order by TELEFONO", desk::common::SortMarker::Up},
        {"TELEFONO", "order by TELEFONO desc", desk::common::SortMarker::Down},
        {"FAX", "order by FAX desc", desk::common::SortMarker::Down},
        // Regression: Firebird sorts a memo by its storage ID; the note sorts by its text.
        {"NOTE", "order by cast(substring(NOTE from 1 for 1000) as varchar(1000)) desc",
         desk::common::SortMarker::Down},
        // A field outside the grid's columns changes nothing.
        {"ID; drop table RIVISTE",
         "order by cast(substring(NOTE from 1 for 1000) as "
         "varchar(1000)) desc",
         desk::common::SortMarker::Down},
    };
    for (const auto &step : steps) {
        sort.titleClicked(QString::fromLatin1(step.click));
        EXPECT_EQ(sort.orderBy(), QString::fromLatin1(step.orderBy)) << step.click;
        // marker(sortedField()) is the marker of the column now sorted. After the third FAX click
        // that is the default name order, with no marker.
        EXPECT_EQ(sort.marker(sort.sortedField()), step.marker) << step.click;
    }
    // NOTE was sorted last, so FAX shows no marker.
    EXPECT_EQ(sort.marker(QStringLiteral("FAX")), desk::common::SortMarker::None);
}

TEST(MagazineChecksTest, TheEditorRefusesWhatCannotBeStoredOrMailed)
{
    // Description is checked before email. Spaces around a single '@' are accepted, while two
    // addresses separated by a space, comma or semicolon are refused.
    const struct {
        const char *name;
        const char *email;
        const char *message; // empty: accepted
        MagazineField field;
    } cases[] = {
        {"", "a@b.it", "Inserire la Descrizione", MagazineField::Description},
        {"CASA OGGI", "", "Inserire una EMail", MagazineField::Email},
        {"CASA OGGI", "redazione.casaoggi.it", "EMail non accettabile", MagazineField::Email},
        // Only the "@" is looked for: an odd address is the magazine's business.
        {"CASA OGGI", "x @ y", "", MagazineField::Description},
        {"CASA OGGI", "redazione@casaoggi.it", "", MagazineField::Description},
        // Regression: line breaks or several addresses went into the message's header.
        {"CASA OGGI", "a@b.it\r\nBcc: altri@x.it", "EMail non accettabile", MagazineField::Email},
        {"CASA OGGI", "a@b.it\nc", "EMail non accettabile", MagazineField::Email},
        {"CASA OGGI", "a@b.it, c@d.it", "EMail non accettabile", MagazineField::Email},
        {"CASA OGGI", "a@b.it;c@d.it", "EMail non accettabile", MagazineField::Email},
        {"CASA OGGI", "a@b.it c@d.it", "EMail non accettabile", MagazineField::Email},
    };
    for (const auto &c : cases) {
        MagazineRecord m;
        m.description = QString::fromUtf8(c.name);
        m.email = QString::fromUtf8(c.email);
        const auto failure = MagazineChecks::checkForSave(m);
        // An empty expected message marks a case that must pass; its field is then not compared.
        if (*c.message == 0) {
            EXPECT_FALSE(failure) << c.email;
            continue;
        }
        ASSERT_TRUE(failure) << c.email;
        EXPECT_EQ(failure->message, QString::fromUtf8(c.message)) << c.email;
        EXPECT_EQ(failure->field, c.field) << c.email;
    }
}

TEST(MagazineChecksTest, SendingRefusesHeaderBreakingNamesAndAddresses)
{
    // The arguments are agency name, agency email, magazine email and copy address. An empty copy
    // address passes, and each refusal names and quotes the value refused.
    const QString ok = QStringLiteral("info@agenzia.it");
    EXPECT_EQ(MagazineChecks::sendingProblem(QStringLiteral("Agenzia Città"), ok,
                                             QStringLiteral("r@casaoggi.it"), {}),
              QString());
    EXPECT_EQ(MagazineChecks::sendingProblem(QStringLiteral("Agenzia"), ok,
                                             QStringLiteral("r@casaoggi.it"),
                                             QStringLiteral("copia@agenzia.it")),
              QString());
    // Regression: CR, LF or several addresses reached the message's header.
    EXPECT_EQ(MagazineChecks::sendingProblem(QStringLiteral("Agenzia\r\nBcc: x@y.it"), ok,
                                             QStringLiteral("r@casaoggi.it"), {}),
              QStringLiteral("Il nome dell'agenzia non può contenere un a capo."));
    EXPECT_EQ(MagazineChecks::sendingProblem(QStringLiteral("Agenzia"),
                                             QStringLiteral("a@b.it,c@d.it"),
                                             QStringLiteral("r@casaoggi.it"), {}),
              QStringLiteral("L'indirizzo EMail dell'agenzia \"a@b.it,c@d.it\" non è valido."));
    EXPECT_EQ(MagazineChecks::sendingProblem(QStringLiteral("Agenzia"), ok,
                                             QStringLiteral("r@casaoggi.it\nx"), {}),
              QStringLiteral("L'indirizzo EMail della rivista \"r@casaoggi.it\nx\" non è valido."));
    EXPECT_EQ(MagazineChecks::sendingProblem(QStringLiteral("Agenzia"), ok,
                                             QStringLiteral("r@casaoggi.it"),
                                             QStringLiteral("a@b.it c@d.it")),
              QStringLiteral("L'indirizzo EMail per la copia \"a@b.it c@d.it\" non è valido."));
}

// The defaults give no price, price visible and no showcase text, so each case sets only what it
// compares.
QueueRow row(const char *town, double rooms, const char *reference, double price = 0,
             const char *visible = "S", const char *showcase = "")
{
    QueueRow r;
    r.town = QString::fromUtf8(town);
    r.rooms = rooms;
    r.reference = QString::fromUtf8(reference);
    r.price = price;
    r.priceVisible = QString::fromUtf8(visible);
    r.showcase = QString::fromUtf8(showcase);
    return r;
}

TEST(MagazineMailTextTest, ListingsGroupedByTownAndRoomsWithPriceOnlyWhenShown)
{
    const QList<QueueRow> rows = {
        row("BOLOGNA", 2, "B1", 150000, "S", "Bilocale in centro.\r\nSecondo piano."),
        row("BOLOGNA", 2, "B2", 0, "S", "Senza prezzo."),
        row("BOLOGNA", 3, "B3", 210000, "N", "Prezzo riservato."),
        row("MODENA", 2, "M1", 1234567.6, "S", "Villa."),
    };
    // The note and a blank line come first. Then there is a town line when the town changes and a
    // rooms line when the rooms change, followed by RIF. A PREZZO line appears only for a nonzero
    // price with priceVisible S. The showcase text and a blank line close each listing. For
    // example, 1234567.6 rounds to 1.234.568, with dots between thousands.
    const QStringList expected = {"Nota per la redazione",
                                  "",
                                  "BOLOGNA",
                                  "NR LOCALI 2",
                                  "RIF B1",
                                  "PREZZO Euro 150.000",
                                  "Bilocale in centro.\nSecondo piano.",
                                  "",
                                  "RIF B2",
                                  "Senza prezzo.",
                                  "",
                                  "NR LOCALI 3",
                                  "RIF B3",
                                  "Prezzo riservato.",
                                  "",
                                  "MODENA",
                                  "NR LOCALI 2",
                                  "RIF M1",
                                  "PREZZO Euro 1.234.568",
                                  "Villa.",
                                  ""};
    EXPECT_EQ(MagazineMailText::bodyLines(QStringLiteral("Nota per la redazione"), rows), expected);
    // An empty note leaves out both the note and its blank line, so the first town comes first.
    EXPECT_EQ(MagazineMailText::bodyLines({}, rows).first(), QStringLiteral("BOLOGNA"));
    // body ends every entry with CRLF and turns an LF inside an entry into CRLF, so the final
    // empty entry gives the closing blank line.
    EXPECT_EQ(MagazineMailText::body({"BOLOGNA", "a\nb", ""}),
              QStringLiteral("BOLOGNA\r\na\r\nb\r\n\r\n"));
    EXPECT_EQ(MagazineMailText::subject(QStringLiteral("Agenzia Città")),
              QStringLiteral("Pubblicazione Annunci Agenzia Città"));
}

// Regression: the rooms were compared rounded, so 2.5 rooms joined the group of 2 (and a
// listing of 2.5 after one of 2 showed no rooms line of its own).
TEST(MagazineMailTextTest, ListingsAreGroupedByTheirExactNumberOfRooms)
{
    // Rooms 2, 2.5, 2.5 and 3 form three groups. 2.5 is printed with a decimal comma, and C shares
    // B's rooms line.
    const QList<QueueRow> rows = {row("IMOLA", 2, "A"), row("IMOLA", 2.5, "B"),
                                  row("IMOLA", 2.5, "C"), row("IMOLA", 3, "D")};
    QStringList roomLines;
    for (const QString &line : MagazineMailText::bodyLines({}, rows))
        if (line.startsWith(QStringLiteral("NR LOCALI")))
            roomLines << line;
    EXPECT_EQ(roomLines, (QStringList{"NR LOCALI 2", "NR LOCALI 2,5", "NR LOCALI 3"}));
}

TEST(MagazinePhotoNameTest, ReferencesBecomeNamesOfCapitalsDigitsAndUnderscores)
{
    // Only capital letters and digits are kept; every other character becomes one underscore. So
    // lowercase b, dash, À, dot and slash all become '_', and no path separator survives.
    EXPECT_EQ(magazinePhotoName(QStringLiteral("Ab-12")), QStringLiteral("A__12"));
    EXPECT_EQ(magazinePhotoName(QStringLiteral("V-12/B")), QStringLiteral("V_12_B"));
    EXPECT_EQ(magazinePhotoName(QStringLiteral("CITTÀ 1")), QStringLiteral("CITT__1"));
    EXPECT_EQ(magazinePhotoName(QStringLiteral("../x")), QStringLiteral("____"));
}

// Regression: «V-12/B» and «V/12-B» gave the same file name, and the second photo replaced
// the first in the message.
TEST(MagazinePhotoNameTest, TwoReferencesOfTheSameNameKeepTwoNames)
{
    // take remembers every name it has returned, and a collision appends _2. V_12_B_2 with .JPG
    // collides with the earlier V_12_B_2.jpg, so extension case is ignored. V_12_B with .png is
    // new because its extension differs.
    MagazinePhotoNames names;
    EXPECT_EQ(names.take(QStringLiteral("V-12/B"), QStringLiteral(".jpg")),
              QStringLiteral("V_12_B.jpg"));
    EXPECT_EQ(names.take(QStringLiteral("V/12-B"), QStringLiteral(".jpg")),
              QStringLiteral("V_12_B_2.jpg"));
    EXPECT_EQ(names.take(QStringLiteral("V_12_B_2"), QStringLiteral(".JPG")),
              QStringLiteral("V_12_B_2_2.JPG"));
    EXPECT_EQ(names.take(QStringLiteral("V 12 B"), QStringLiteral(".png")),
              QStringLiteral("V_12_B.png"));
}

TEST(MagazineRecordTest, TheNextSendingIsTheLastDayPlusTheInterval)
{
    // The next sending is the last sending's date, without its time, plus the interval in days; an
    // interval of 0 gives the same day. With no last sending, or the zero date, it is invalid and
    // wasSent is false.
    MagazineRecord m;
    EXPECT_FALSE(m.nextSendingDate().isValid());
    m.lastSending = QDateTime(QDate(2024, 3, 10), QTime(16, 45));
    m.interval = 15;
    EXPECT_EQ(m.nextSendingDate(), QDate(2024, 3, 25));
    m.interval = 0;
    EXPECT_EQ(m.nextSendingDate(), QDate(2024, 3, 10));
    // The zero date of older rows means never sent.
    m.lastSending = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    EXPECT_FALSE(m.wasSent());
    EXPECT_FALSE(m.nextSendingDate().isValid());
}

} // namespace
