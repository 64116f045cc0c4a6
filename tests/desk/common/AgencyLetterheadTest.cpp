// The agency letterhead: footer texts from the options row, header fitted to the logo, and
// the letterhead on every page of a printed report (read back from the PDF).
#include "desk/common/AgencyLetterhead.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportPicture.h"
#include "tests/platform/report/PdfReader.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using desk::common::AgencyLetterhead;
using desk::common::AgencyRecord;
using Footer = AgencyLetterhead::Footer;
using platform::report::Report;
using platform::report::ReportBand;
using platform::report::ReportLabel;
using platform::report::ReportPicture;

AgencyRecord fullRecord()
{
    AgencyRecord r;
    r.name = QStringLiteral("Immobiliare Aurora");
    r.address = QStringLiteral("Via Roma 12");
    r.town = QStringLiteral("Padova");
    r.postalCode = QStringLiteral("35100");
    r.province = QStringLiteral("PD");
    r.vatNumber = QStringLiteral("01234567890");
    r.phone1 = QStringLiteral("049 123456");
    r.phone2 = QStringLiteral("049 654321");
    r.phone3 = QStringLiteral("049 111222");
    r.mobile = QStringLiteral("333 1234567");
    r.webSite = QStringLiteral("www.aurora.example");
    r.email = QStringLiteral("info@aurora.example");
    return r;
}

// pdftotext gives runs of blanks as one.
QString simplifiedLine(const QString &line)
{
    return line.simplified();
}

struct FooterCase {
    const char *name;
    AgencyRecord record;
    QString line1;
    QString line2;
    QString shortLine;
};

std::vector<FooterCase> footerCases()
{
    std::vector<FooterCase> cases;
    cases.push_back({"everything given", fullRecord(),
                     "Immobiliare Aurora - Via Roma 12 - 35100 Padova (PD) - P.Iva: 01234567890",
                     "Tel.: 049 123456, 049 654321, 049 111222, 333 1234567 - Web: "
                     "www.aurora.example - E-mail: info@aurora.example",
                     "Immobiliare Aurora - Via Roma 12 - 35100 Padova (PD) - P.Iva: 01234567890 "
                     "- E-mail: info@aurora.example"});
    // With nothing stored, only the fixed labels remain, which is why an empty options row still
    // prints " - P.Iva: " and "Tel.: ".
    cases.push_back({"all empty", AgencyRecord(), " - P.Iva: ", "Tel.: ", " - P.Iva: "});
    AgencyRecord r = fullRecord();
    r.phone2.clear();
    r.phone3.clear();
    r.webSite.clear();
    r.email.clear();
    // Missing phones leave no empty entries or doubled commas, and the Web and E-mail parts vanish
    // together with their labels.
    cases.push_back({"second and third phone, web and mail missing", r,
                     "Immobiliare Aurora - Via Roma 12 - 35100 Padova (PD) - P.Iva: 01234567890",
                     "Tel.: 049 123456, 333 1234567",
                     "Immobiliare Aurora - Via Roma 12 - 35100 Padova (PD) - P.Iva: 01234567890"});
    r = AgencyRecord();
    r.province = QStringLiteral("PD");
    // A lone province keeps the blank that would separate it from the empty postal code and town,
    // hence two blanks after the dash.
    cases.push_back({"only the province", r, " -  (PD) - P.Iva: ", "Tel.: ", " -  (PD) - P.Iva: "});
    r = AgencyRecord();
    r.postalCode = QStringLiteral("35100");
    // The postal code alone prints without the blank that would come before a town.
    cases.push_back(
        {"only the postal code", r, " - 35100 - P.Iva: ", "Tel.: ", " - 35100 - P.Iva: "});
    r = AgencyRecord();
    r.mobile = QStringLiteral("333 1234567");
    r.webSite = QStringLiteral("www.aurora.example");
    cases.push_back({"only the mobile and the web site", r,
                     " - P.Iva: ", "Tel.: 333 1234567 - Web: www.aurora.example", " - P.Iva: "});
    r = AgencyRecord();
    r.town = QStringLiteral("  Padova ");
    r.address = QStringLiteral(" Via Roma ");
    // The town is trimmed before it is joined, while the address is printed with its blanks as
    // stored, giving " -  Via Roma  - Padova".
    cases.push_back(
        {"town trimmed with its postal code, address as stored", r,
         " -  Via Roma  - Padova - P.Iva: ", "Tel.: ", " -  Via Roma  - Padova - P.Iva: "});
    return cases;
}

TEST(AgencyLetterheadTexts, FooterLinesFollowTheGivenColumns)
{
    for (const FooterCase &c : footerCases()) {
        const AgencyLetterhead letterhead(c.record);
        EXPECT_EQ(letterhead.footerLine1(), c.line1) << c.name;
        EXPECT_EQ(letterhead.footerLine2(), c.line2) << c.name;
        EXPECT_EQ(letterhead.shortFooter(), c.shortLine) << c.name;
        // The full footer is the two lines joined by one newline, and the short footer is that
        // single line alone.
        EXPECT_EQ(letterhead.footerText(Footer::Full), c.line1 + u'\n' + c.line2) << c.name;
        EXPECT_EQ(letterhead.footerText(Footer::Short), c.shortLine) << c.name;
    }
}

// Each test builds its own fixture, and the PDF and the logo are written into the test database's
// folder.
class AgencyLetterheadTest : public ::testing::Test {
protected:
    tests::TestDatabase m_db;
    QString m_pdf = m_db.dir().file(QStringLiteral("letterhead.pdf"));
    QString m_logo = m_db.dir().file(QStringLiteral("logo.png"));

    // Writes every letterhead column of the options row with ID 0 and commits, so that a later
    // AgencyLetterhead::read sees these values.
    void setOptions(const AgencyRecord &r)
    {
        platform::db::Transaction t(m_db.db());
        platform::db::executeStatement(
            t,
            QStringLiteral("update OPZIONI set AZ_RAGSOC=?, AZ_INDIRIZZO=?, AZ_CITTA=?, "
                           "AZ_CAP=?, AZ_PROV=?, AZ_PIVA=?, AZ_LOGO=?, AZ_TEL1=?, AZ_TEL2=?, "
                           "AZ_TEL3=?, AZ_CELL=?, AZ_SITOWEB=?, AZ_EMAIL=? where ID=0"),
            {r.name, r.address, r.town, r.postalCode, r.province, r.vatNumber, r.logoPath, r.phone1,
             r.phone2, r.phone3, r.mobile, r.webSite, r.email});
        t.commit();
    }
    void writeLogo()
    {
        // Its size and colour are not checked, only that it saves as a picture the letterhead can
        // load.
        QImage logo(132, 98, QImage::Format_RGB32);
        logo.fill(QColor(30, 90, 160));
        ASSERT_TRUE(logo.save(m_logo));
    }
    // A report of `records` records of 100 units with the standard letterhead bands.
    int printReport(const AgencyLetterhead &letterhead, Footer footer, int records)
    {
        Report report(QStringLiteral("Prova"));
        letterhead.addStandardHeader(report, true);
        letterhead.addStandardFooter(report, footer);
        // Each record band is 100 units high: 25 records fill three pages, and one or two fit on a
        // single page.
        auto *label = report.addRecordBand(100).add<ReportLabel>(QRectF(0, 0, 200, 20));
        // The record number passed in starts at 0, hence the +1 so that the first row reads "Riga
        // 1".
        report.setRecords(records, [label](int record) {
            label->setText(QStringLiteral("Riga %1").arg(record + 1));
        });
        // Returns the renderer's page count, which the tests compare with the page count read from
        // the PDF.
        return report.renderToPdf(m_pdf);
    }
};

TEST_F(AgencyLetterheadTest, LetterheadWithLogoAndBothFooterLinesOnEveryPage)
{
    writeLogo();
    AgencyRecord options = fullRecord();
    options.logoPath = m_logo;
    setOptions(options);
    const AgencyLetterhead letterhead = AgencyLetterhead::read(m_db.db(), Footer::Full);
    ASSERT_TRUE(letterhead.hasLogo());
    // 25 records of 100 units each, with the header and footer on every page, take three pages.
    EXPECT_EQ(printReport(letterhead, Footer::Full, 25), 3);

    const tests::PdfReader pdf(m_pdf);
    ASSERT_EQ(pdf.pageCount(), 3);
    // One image on each page shows the logo is drawn in every page's header, not only on the
    // first.
    EXPECT_EQ(pdf.imagesPerPage(), (QList<int>{1, 1, 1}));
    for (int page = 1; page <= 3; ++page) {
        const QString text = tests::simplified(pdf.text(page));
        // The text starting with the agency name shows the header comes before the records on each
        // page.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Immobiliare Aurora "))) << page;
        EXPECT_TRUE(text.contains(simplifiedLine(letterhead.footerLine1()))) << page;
        EXPECT_TRUE(text.contains(simplifiedLine(letterhead.footerLine2()))) << page;
    }
}

TEST_F(AgencyLetterheadTest, MissingOptionsRowPrintsEmptyLetterhead)
{
    {
        platform::db::Transaction t(m_db.db());
        // Deleting the only options row leaves read nothing to find, yet it must still return a
        // usable, empty letterhead.
        platform::db::executeStatement(t, QStringLiteral("delete from OPZIONI"));
        t.commit();
    }
    const AgencyLetterhead letterhead = AgencyLetterhead::read(m_db.db(), Footer::Full);
    EXPECT_TRUE(letterhead.record().name.isEmpty());
    EXPECT_FALSE(letterhead.hasLogo());
    EXPECT_EQ(printReport(letterhead, Footer::Full, 2), 1);
    const QString text = tests::simplified(tests::PdfReader(m_pdf).text());
    // An empty name prints nothing, so the whole page is the two records followed by the footer's
    // fixed labels.
    EXPECT_EQ(text, QStringLiteral("Riga 1 Riga 2 - P.Iva: Tel.:"));
}

TEST_F(AgencyLetterheadTest, MissingOrCorruptLogoPrintsWithoutLogoAndShrinksTheFittedHeader)
{
    QFile corrupt(m_logo);
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    // Bytes that no image reader accepts, so the file exists but cannot be loaded as a logo.
    corrupt.write("not a picture at all");
    corrupt.close();
    // First a path with no file behind it, then the corrupt file written above; both must count as
    // having no logo.
    for (const QString &path : {m_db.dir().file(QStringLiteral("missing.png")), m_logo}) {
        AgencyRecord options = fullRecord();
        options.logoPath = path;
        setOptions(options);
        const AgencyLetterhead letterhead = AgencyLetterhead::read(m_db.db(), Footer::Full);
        EXPECT_FALSE(letterhead.hasLogo()) << path.toStdString();

        // The band and the label start laid out for a logo, so fitting must shrink the band to
        // kHeaderHeightWithoutLogo and move the name up to 2.
        ReportBand band(50);
        ReportLabel name(QRectF(0, 18, 100, 17));
        ReportPicture logo(QRectF(0, 1, 66, 49));
        letterhead.fillHeader(band, name, logo, true);
        EXPECT_EQ(band.height(), AgencyLetterhead::kHeaderHeightWithoutLogo);
        EXPECT_EQ(name.geometry().top(), 2.0);
        EXPECT_FALSE(logo.isVisible());

        EXPECT_EQ(printReport(letterhead, Footer::Full, 1), 1);
        const tests::PdfReader pdf(m_pdf);
        // One page with no image on it.
        EXPECT_EQ(pdf.imagesPerPage(), QList<int>{0});
        EXPECT_TRUE(pdf.text().contains(QStringLiteral("Immobiliare Aurora")));
    }
}

// With a readable logo, fitting sets the band to kHeaderHeight whatever its laid-out height (20
// here), and it places the name at 18.
TEST_F(AgencyLetterheadTest, HeaderWithLogoIsFittedOnlyWhenAsked)
{
    writeLogo();
    AgencyRecord options = fullRecord();
    options.logoPath = m_logo;
    // Built straight from the record, without the database.
    const AgencyLetterhead letterhead(options);
    ReportBand band(20);
    ReportLabel name(QRectF(0, 2, 100, 17));
    ReportPicture logo(QRectF(0, 1, 66, 49));
    letterhead.fillHeader(band, name, logo, true);
    EXPECT_EQ(band.height(), AgencyLetterhead::kHeaderHeight);
    EXPECT_EQ(name.geometry().top(), 18.0);
    EXPECT_TRUE(logo.isVisible());
    EXPECT_EQ(name.text(), QStringLiteral("Immobiliare Aurora"));

    // Without fitting, the band and the label keep their laid-out places.
    ReportBand listHeader(90);
    ReportLabel listName(QRectF(0, 5, 100, 17));
    // With fitting off, the band keeps 90 and the label keeps 5, even though the logo is present.
    letterhead.fillHeader(listHeader, listName, logo, false);
    EXPECT_EQ(listHeader.height(), 90.0);
    EXPECT_EQ(listName.geometry().top(), 5.0);
}

TEST_F(AgencyLetterheadTest, ShortFooterNeverShowsPhonesOrWebSite)
{
    setOptions(fullRecord());
    const AgencyLetterhead letterhead = AgencyLetterhead::read(m_db.db(), Footer::Short);
    printReport(letterhead, Footer::Short, 1);
    const QString text = tests::simplified(tests::PdfReader(m_pdf).text());
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Immobiliare Aurora - Via Roma 12 - 35100 Padova (PD) - P.Iva: 01234567890 - E-mail: "
        "info@aurora.example")));
    EXPECT_FALSE(text.contains(QStringLiteral("Tel.")));
    EXPECT_FALSE(text.contains(QStringLiteral("Web")));
}

// Nothing is kept between reads: a rename saved between two reads shows in the second one.
TEST_F(AgencyLetterheadTest, EachReadTakesTheOptionsAsSavedThen)
{
    setOptions(fullRecord());
    EXPECT_EQ(AgencyLetterhead::read(m_db.db(), Footer::Full).record().name,
              QStringLiteral("Immobiliare Aurora"));
    AgencyRecord renamed = fullRecord();
    renamed.name = QStringLiteral("Aurora Case");
    setOptions(renamed);
    EXPECT_EQ(AgencyLetterhead::read(m_db.db(), Footer::Full).record().name,
              QStringLiteral("Aurora Case"));
}

} // namespace
