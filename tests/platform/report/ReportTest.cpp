// The banded report layer: pages with header and footer, records kept together, print-when
// and before-print hooks, labels that grow, bands cut across pages, pictures, page sizes.
#include "platform/report/Report.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportLine.h"
#include "platform/report/ReportPicture.h"
#include "platform/report/ReportUnits.h"
#include "tests/platform/report/PdfReader.h"
#include "tests/support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using platform::report::Report;
using platform::report::ReportBand;
using platform::report::ReportLabel;
using platform::report::ReportPicture;

class ReportTest : public ::testing::Test {
protected:
    tests::TempDir m_dir;
    // Initialised after m_dir because it is declared after it, so the directory already exists.
    QString m_pdf = m_dir.file(QStringLiteral("report.pdf"));

    // Header "TESTATA" and a footer that names its page, filled by the hooks on every page.
    static void addHeaderAndFooter(Report &report, int *footerPage)
    {
        ReportBand &header = report.pageHeader();
        header.setHeight(40);
        header.add<ReportLabel>(QRectF(0, 10, 300, 20), QStringLiteral("TESTATA"));
        ReportBand &footer = report.pageFooter();
        footer.setHeight(30);
        auto *label = footer.add<ReportLabel>(QRectF(0, 5, 300, 20));
        // The counter goes up each time the footer prints, so "PIEDE pagina N" matches page N only
        // while the footer prints once per page and *footerPage starts at 0.
        footer.setBeforePrint([label, footerPage](ReportBand &) {
            label->setText(QStringLiteral("PIEDE pagina %1").arg(++*footerPage));
        });
    }
};

TEST_F(ReportTest, HeaderAndFooterPrintOnEveryPageOfAnA4Report)
{
    Report report(QStringLiteral("Prova"));
    int footerPage = 0;
    addHeaderAndFooter(report, &footerPage);
    ReportBand &detail = report.addRecordBand(100);
    auto *label = detail.add<ReportLabel>(QRectF(0, 0, 300, 20));
    // Records are numbered from 0, and the label shows record + 1.
    report.setRecords(25, [label](int record) {
        label->setText(QStringLiteral("RIGA %1 FINE").arg(record + 1));
    });

    const int pages = report.renderToPdf(m_pdf);
    const tests::PdfReader pdf(m_pdf);
    // A4 less 12.7 mm margins is 1017 units high; 70 go to header and footer: 9 rows a page.
    EXPECT_EQ(pages, 3);
    ASSERT_EQ(pdf.pageCount(), 3);
    // A4 is 210 × 297 mm, which is 595.3 × 841.9 points.
    EXPECT_NEAR(pdf.pageSize().width(), 595.3, 0.5);
    EXPECT_NEAR(pdf.pageSize().height(), 841.9, 0.5);
    for (int page = 1; page <= 3; ++page) {
        const QString text = pdf.text(page);
        EXPECT_TRUE(text.contains(QStringLiteral("TESTATA"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("PIEDE pagina %1").arg(page))) << page;
    }
    // 9 rows a page puts rows 1–9 on page 1, 10–18 on page 2 and 19–25 on page 3.
    EXPECT_TRUE(pdf.text(1).contains(QStringLiteral("RIGA 9 FINE")));
    EXPECT_FALSE(pdf.text(1).contains(QStringLiteral("RIGA 10 FINE")));
    EXPECT_TRUE(pdf.text(2).contains(QStringLiteral("RIGA 10 FINE")));
    EXPECT_TRUE(pdf.text(3).contains(QStringLiteral("RIGA 25 FINE")));
}

TEST_F(ReportTest, LandscapeReportIsA4Landscape)
{
    Report report(QStringLiteral("Prova"), QPageLayout::Landscape);
    report.pageHeader().add<ReportLabel>(QRectF(0, 0, 300, 20), QStringLiteral("ORIZZONTALE"));
    report.pageHeader().setHeight(20);
    // 297 mm less two 12.7 mm margins is 271.6 mm, or 10.69 inches; at 96 units an inch that is
    // about 1026.5 units.
    EXPECT_NEAR(report.printableWidth(), (297.0 - 25.4) / 25.4 * 96, 0.5);
    report.renderToPdf(m_pdf);
    const tests::PdfReader pdf(m_pdf);
    EXPECT_NEAR(pdf.pageSize().width(), 841.9, 0.5);
    EXPECT_NEAR(pdf.pageSize().height(), 595.3, 0.5);
    EXPECT_TRUE(pdf.text(1).contains(QStringLiteral("ORIZZONTALE")));
}

TEST_F(ReportTest, ReportWithoutRecordsPrintsOnePageWithHeaderAndFooter)
{
    Report report(QStringLiteral("Prova"));
    int footerPage = 0;
    addHeaderAndFooter(report, &footerPage);
    // setRecords is never called, so the record band has no record to print.
    report.addRecordBand(50).add<ReportLabel>(QRectF(0, 0, 100, 20), QStringLiteral("MAI"));
    EXPECT_EQ(report.renderToPdf(m_pdf), 1);
    const QString text = tests::PdfReader(m_pdf).text();
    EXPECT_TRUE(text.contains(QStringLiteral("TESTATA")));
    EXPECT_TRUE(text.contains(QStringLiteral("PIEDE pagina 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("MAI")));
}

TEST_F(ReportTest, RecordBandsStayTogetherOnTheNextPage)
{
    Report report(QStringLiteral("Prova"));
    ReportBand &detail = report.addRecordBand(400);
    auto *detailLabel = detail.add<ReportLabel>(QRectF(0, 0, 300, 20));
    ReportBand &sub = report.addRecordBand(400);
    auto *subLabel = sub.add<ReportLabel>(QRectF(0, 0, 300, 20));
    // [=] copies the two label pointers into the callback.
    report.setRecords(2, [=](int record) {
        detailLabel->setText(QStringLiteral("DETTAGLIO %1").arg(record + 1));
        subLabel->setText(QStringLiteral("SOTTOBANDA %1").arg(record + 1));
    });
    // 800 units a record, 1017 a page: the second record goes whole to page 2, although its
    // detail would fit below the first.
    EXPECT_EQ(report.renderToPdf(m_pdf), 2);
    const tests::PdfReader pdf(m_pdf);
    EXPECT_FALSE(pdf.text(1).contains(QStringLiteral("DETTAGLIO 2")));
    EXPECT_TRUE(pdf.text(2).contains(QStringLiteral("DETTAGLIO 2")));
    EXPECT_TRUE(pdf.text(2).contains(QStringLiteral("SOTTOBANDA 2")));
}

TEST_F(ReportTest, PrintWhenAndBeforePrintDecideWhichBandsPrint)
{
    Report report(QStringLiteral("Prova"));
    ReportBand &detail = report.addRecordBand(30);
    auto *detailLabel = detail.add<ReportLabel>(QRectF(0, 0, 300, 20));
    ReportBand &even = report.addRecordBand(30);
    even.add<ReportLabel>(QRectF(0, 0, 300, 20), QStringLiteral("SOLO PARI"));
    ReportBand &hidden = report.addRecordBand(30);
    hidden.add<ReportLabel>(QRectF(0, 0, 300, 20), QStringLiteral("NASCOSTA"));
    int current = 0;
    // `current` is set by the records callback, so the print-when condition sees the record being
    // printed.
    even.setPrintWhen([&current] { return current % 2 == 0; });
    // A band hidden by its hook on one record prints again on the next.
    hidden.setBeforePrint([&current](ReportBand &band) { band.setVisible(current != 1); });
    report.setRecords(3, [&](int record) {
        current = record;
        detailLabel->setText(QStringLiteral("RECORD %1").arg(record));
    });
    report.renderToPdf(m_pdf);
    // Collapsing the layout to single blanks lets the exact order of bands be compared. Record 0
    // shows both extra bands, record 1 neither, and record 2 both again.
    const QString text = tests::simplified(tests::PdfReader(m_pdf).text());
    EXPECT_EQ(text, QStringLiteral("RECORD 0 SOLO PARI NASCOSTA RECORD 1 RECORD 2 SOLO PARI "
                                   "NASCOSTA"));
}

TEST_F(ReportTest, GrowingLabelPushesTheItemsBelowItAndGrowsItsBand)
{
    Report report(QStringLiteral("Prova"));
    ReportBand &detail = report.addRecordBand(50);
    QStringList words;
    for (int i = 1; i <= 120; ++i)
        words << QStringLiteral("parola%1").arg(i);
    auto *text = detail.add<ReportLabel>(QRectF(0, 0, 200, 20), words.join(u' '));
    text->setGrows(true);
    detail.add<ReportLabel>(QRectF(0, 25, 200, 20), QStringLiteral("SOTTO"));
    // Beside the growing label, not below it: stays where it is.
    detail.add<ReportLabel>(QRectF(400, 25, 200, 20), QStringLiteral("ACCANTO"));
    ReportBand &next = report.addRecordBand(30);
    next.add<ReportLabel>(QRectF(0, 0, 200, 20), QStringLiteral("BANDA SEGUENTE"));
    // One record with an empty callback prints the fixed texts once.
    report.setRecords(1, {});
    report.renderToPdf(m_pdf);

    const QString layout = tests::PdfReader(m_pdf).text(1);
    const QString flat = tests::simplified(tests::PdfReader(m_pdf).text(1));
    EXPECT_TRUE(flat.contains(QStringLiteral("parola120"))) << flat.toStdString();
    // The result is the line index of the first occurrence. A word that is missing gives indexOf
    // -1, and left(-1) returns the whole text, so it counts as the last line.
    const auto lineOf = [&layout](const QString &word) {
        return layout.left(layout.indexOf(word)).count(QLatin1Char('\n'));
    };
    EXPECT_GT(lineOf(QStringLiteral("SOTTO")), lineOf(QStringLiteral("parola120")));
    EXPECT_GT(lineOf(QStringLiteral("BANDA SEGUENTE")), lineOf(QStringLiteral("SOTTO")));
    // ACCANTO sits at x 400, clear of the 200-wide growing label, so it keeps its place above that
    // label's last line.
    EXPECT_LT(lineOf(QStringLiteral("ACCANTO")), lineOf(QStringLiteral("parola120")));
}

TEST_F(ReportTest, BandTallerThanAPageIsCutAcrossPages)
{
    Report report(QStringLiteral("Prova"));
    int footerPage = 0;
    addHeaderAndFooter(report, &footerPage);
    ReportBand &detail = report.addRecordBand(20);
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("linea%1").arg(i);
    auto *text = detail.add<ReportLabel>(QRectF(0, 0, 300, 20), lines.join(u'\n'));
    text->setGrows(true);
    report.setRecords(1, {});
    const int pages = report.renderToPdf(m_pdf);
    EXPECT_GE(pages, 2);
    const tests::PdfReader pdf(m_pdf);
    // The "\n" keeps linea10…linea150 from matching linea1.
    EXPECT_TRUE(pdf.text(1).contains(QStringLiteral("linea1\n")));
    EXPECT_TRUE(pdf.text(pages).contains(QStringLiteral("linea150")));
    // The footer number equals the page count, so the footer printed once on each page of the cut
    // band.
    EXPECT_TRUE(pdf.text(pages).contains(QStringLiteral("PIEDE pagina %1").arg(pages)));
}

TEST_F(ReportTest, PicturesPrintReducedToTheirBoxAndEmptyBoxesPrintNothing)
{
    // A 3000 × 2000 picture, far larger than its 120 × 90 box, so any reduction shows in the
    // stored pixel size.
    QImage photo(3000, 2000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    Report report(QStringLiteral("Prova"));
    ReportBand &detail = report.addRecordBand(100);
    auto *box = detail.add<ReportPicture>(QRectF(0, 0, 120, 90));
    detail.add<ReportPicture>(QRectF(150, 0, 120, 90)); // never filled
    report.setRecords(2, [&](int record) {
        if (record == 0)
            box->setPicture(photo);
        else
            box->clear();
    });
    report.renderToPdf(m_pdf);
    const tests::PdfReader pdf(m_pdf);
    // Both 100-unit records fit on page 1. Only record 0 has a picture; the cleared box and the
    // box that is never filled add none.
    EXPECT_EQ(pdf.imagesPerPage(), QList<int>{1});
    const QList<QSize> sizes = pdf.imageSizes(1);
    ASSERT_EQ(sizes.size(), 1);
    // 120 units are 1.25 inch: 250 dots at the pictures' 200 dpi.
    EXPECT_LE(sizes.first().width(), 251);
}

TEST_F(ReportTest, PageBreakBetweenRecordsGivesOnePagePerRecord)
{
    Report report(QStringLiteral("Prova"), QPageLayout::Landscape);
    ReportBand &detail = report.addRecordBand(50);
    auto *label = detail.add<ReportLabel>(QRectF(0, 0, 300, 20));
    // Without this, three 50-unit records would all fit on one page.
    report.setPageBreakBetweenRecords(true);
    report.setRecords(
        3, [label](int record) { label->setText(QStringLiteral("MANIFESTO %1").arg(record + 1)); });
    EXPECT_EQ(report.renderToPdf(m_pdf), 3);
    EXPECT_TRUE(tests::PdfReader(m_pdf).text(3).contains(QStringLiteral("MANIFESTO 3")));
}

} // namespace
