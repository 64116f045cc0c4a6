// The listing sheets' form and its three reports, printed from the preview and read back from
// the PDF: order, closing, sheet kinds, photos, visibility of price and address, many IDs.
#include "desk/common/OpenChildForm.h"
#include "outbound/sheets/SelectionList.h"
#include "outbound/sheets/TFormSelezioneAnnunciPerScheda.h"
#include "tests/outbound/sheets/SheetRecords.h"
#include "tests/platform/report/PdfReader.h"
#include "tests/platform/report/PreviewCapture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using outbound::sheets::TFormSelezioneAnnunciPerScheda;

// Each fixture member is built in declaration order, so the database exists before the services
// and records that use it, and m_owner can call m_records because m_records is declared above it.
class ListingSheetsTest : public ::testing::Test {
protected:
    tests::TestDatabase m_db;
    tests::TestMainWindowServices m_services{m_db.db()};
    tests::ScriptedPrompter m_prompter;
    tests::SheetRecords m_records{m_db.db()};
    // All print calls in a test write to this same path, so each PdfReader reads only the most
    // recent print.
    QString m_pdf = m_db.dir().file(QStringLiteral("schede.pdf"));
    // The owner's two phone numbers are checked later on the internal sheet, and the name is
    // checked to be absent from the client sheet.
    int m_owner = m_records.client(QStringLiteral("Rossi Mario"),
                                   {{"TELEFONO1", "049 111"}, {"TELEFONO2", "347 222"}});

    // The title is set before the kind, and the prompt test expects the error dialog to carry this
    // title.
    static TFormSelezioneAnnunciPerScheda *open(int kind)
    {
        auto *form = desk::common::openChildForm<TFormSelezioneAnnunciPerScheda>();
        form->setWindowTitle(QStringLiteral("Selezione Annunci per Scheda Annuncio Uso Interno"));
        form->setSheetKind(kind);
        return form;
    }
    // Prints the IDs with the sheet kind from a fresh form; the preview's PDF.
    tests::PdfReader print(int kind, const QString &ids)
    {
        // printNextPreviewToPdf sends the next preview to m_pdf and marks preview.shown, so the
        // form's own print path runs unchanged and leaves a file behind.
        tests::CapturedPreview preview;
        tests::printNextPreviewToPdf(m_pdf, &preview);
        QPointer<TFormSelezioneAnnunciPerScheda> form = open(kind);
        form->printListingSheets(ids);
        EXPECT_TRUE(preview.shown);
        // processDeletions flushes pending deletions, so the QPointer becomes null if the form
        // closed itself after printing.
        tests::TestMainWindowServices::processDeletions();
        EXPECT_FALSE(form) << "a caller's list closes the form";
        return tests::PdfReader(m_pdf);
    }
    static QString text(const tests::PdfReader &pdf) { return tests::simplified(pdf.text()); }
    // A photo whose width tells which it is once read back from the PDF.
    QString photoFile(int number)
    {
        const QString path = m_db.dir().file(QStringLiteral("foto%1.png").arg(number));
        // Width is 100 plus the number, so photo 7 reads back as 107; the fill colour is an
        // arbitrary value that stays within 0 to 255 for numbers up to 12.
        QImage photo(100 + number, 75, QImage::Format_RGB32);
        photo.fill(QColor(20 * number, 90, 160));
        EXPECT_TRUE(photo.save(path));
        return path;
    }
    // Collects the image widths page by page in PDF order, so the list gives both which photos
    // were printed and in what order.
    static QList<int> widths(const tests::PdfReader &pdf)
    {
        QList<int> found;
        for (int page = 1; page <= pdf.pageCount(); ++page)
            for (const QSize &size : pdf.imageSizes(page))
                found << size.width();
        return found;
    }
};

TEST_F(ListingSheetsTest, CallersListPrintsInReferenceOrderAndClosesTheForm)
{
    // The listings are created and passed in the order C, A, B, yet the sheets are expected in
    // reference order A, B, C.
    const int c = m_records.listing(m_owner, QStringLiteral("C-300"));
    const int a = m_records.listing(m_owner, QStringLiteral("A-100"));
    const int b = m_records.listing(m_owner, QStringLiteral("B-200"));
    const QString flat = text(print(1, QStringLiteral("%1,%2,%3").arg(c).arg(a).arg(b)));
    const qsizetype posA = flat.indexOf(QStringLiteral("A-100"));
    const qsizetype posB = flat.indexOf(QStringLiteral("B-200"));
    const qsizetype posC = flat.indexOf(QStringLiteral("C-300"));
    // This guards the comparisons: if B or C were missing, indexOf would return -1 and the
    // EXPECT_LT checks below would fail.
    ASSERT_GE(posA, 0);
    EXPECT_LT(posA, posB);
    EXPECT_LT(posB, posC);
}

TEST_F(ListingSheetsTest, EmptyListOnlyLeavesTheFormOpenForAChoice)
{
    m_records.listing(m_owner, QStringLiteral("A-100"));
    QPointer<TFormSelezioneAnnunciPerScheda> form = open(1);
    // An empty caller's list neither prints nor prompts, and the form stays open with its choice
    // list filled.
    form->printListingSheets(QString());
    tests::TestMainWindowServices::processDeletions();
    ASSERT_TRUE(form);
    EXPECT_TRUE(m_prompter.prompts().empty());
    EXPECT_EQ(form->selectionList()->count(), 1);
}

TEST_F(ListingSheetsTest, NothingChosenAsksForAListingAndKeepsTheForm)
{
    m_records.listing(m_owner, QStringLiteral("A-100"));
    QPointer<TFormSelezioneAnnunciPerScheda> form = open(2);
    // Confirming with nothing ticked gives exactly one error prompt, titled with the form's window
    // title, and the form is not closed.
    form->findChild<QPushButton *>(QStringLiteral("ButtonConferma"))->click();
    ASSERT_EQ(m_prompter.prompts().size(), 1u);
    EXPECT_EQ(m_prompter.last().text, QStringLiteral("Selezionare almeno un Annuncio"));
    EXPECT_EQ(m_prompter.last().title, form->windowTitle());
    EXPECT_EQ(m_prompter.last().icon, desk::common::MessageIcon::Error);
    tests::TestMainWindowServices::processDeletions();
    EXPECT_TRUE(form);
}

TEST_F(ListingSheetsTest, ManualChoicePrintsTheTickedListingsAndStaysOpen)
{
    const int a = m_records.listing(m_owner, QStringLiteral("A-100"));
    m_records.listing(m_owner, QStringLiteral("B-200"));
    const int c = m_records.listing(m_owner, QStringLiteral("C-300"));
    // ELIMINATO "S" marks this listing inactive, so only the other three are offered in the choice
    // list.
    m_records.listing(m_owner, QStringLiteral("SPENTO"), {{"ELIMINATO", "S"}});
    QPointer<TFormSelezioneAnnunciPerScheda> form = open(2);
    // Inactive listings are not offered.
    EXPECT_EQ(form->selectionList()->count(), 3);
    // Trace of the ticks: select all gives A,B,C; unticking A gives B,C; the first invert gives A;
    // the second invert gives B,C again, so the count is 2.
    form->findChild<QPushButton *>(QStringLiteral("ButtonSelezionaTutto"))->click();
    form->selectionList()->check(a, false);
    form->findChild<QPushButton *>(QStringLiteral("ButtonInvertiSelezione"))->click();
    form->findChild<QPushButton *>(QStringLiteral("ButtonInvertiSelezione"))->click();
    EXPECT_EQ(form->selectionList()->checkedIds().size(), 2);
    // Unticking A is a no-op, unticking C leaves B, and ticking A gives A,B, which are the two
    // listings expected in the PDF.
    form->selectionList()->check(a, false);
    form->selectionList()->check(c, false);
    form->selectionList()->check(a, true);

    tests::CapturedPreview preview;
    tests::printNextPreviewToPdf(m_pdf, &preview);
    form->findChild<QPushButton *>(QStringLiteral("ButtonConferma"))->click();
    ASSERT_TRUE(preview.shown);
    const QString flat = text(tests::PdfReader(m_pdf));
    EXPECT_TRUE(flat.contains(QStringLiteral("A-100")));
    EXPECT_TRUE(flat.contains(QStringLiteral("B-200")));
    EXPECT_FALSE(flat.contains(QStringLiteral("C-300")));
    // A manual choice does not close the form, unlike a caller's list.
    tests::TestMainWindowServices::processDeletions();
    EXPECT_TRUE(form);
}

TEST_F(ListingSheetsTest, OtherSheetKindPrintsNothingAndStillClosesForACaller)
{
    const int a = m_records.listing(m_owner, QStringLiteral("A-100"));
    // Kind 4 is none of the three report kinds: nothing is printed, yet the form still closes
    // because a caller's list was given.
    QPointer<TFormSelezioneAnnunciPerScheda> form = open(4);
    form->printListingSheets(QString::number(a));
    tests::TestMainWindowServices::processDeletions();
    EXPECT_FALSE(form);
}

TEST_F(ListingSheetsTest, InternalSheetShowsEveryDetailAndTheInactiveMark)
{
    // The listing is inactive and its price is marked not visible, but the internal sheet still
    // shows the price, the price note and the inactive mark.
    const int id =
        m_records.listing(m_owner, QStringLiteral("RIF-42"),
                          {{"ELIMINATO", "S"},
                           {"PRIORITA", 4},
                           {"PREZZO", 245000.0},
                           {"PREZZO_VISIBILE", "N"},
                           {"NOTE_PREZZO", "trattabile"},
                           {"MQ", 95.5},
                           {"NR_LOCALI", 4.0},
                           {"SPESE_COND_MENSILI", 1250.0},
                           {"INDIRIZZO", "Via Po 3"},
                           {"DESCRIZIONE", "Luminoso"},
                           {"DESCRIZIONE_ING", "Bright flat"},
                           {"NOTE", "Chiavi in agenzia"},
                           {"DATA_INSERIMENTO", QDateTime(QDate(2026, 3, 2), QTime(0, 0))}});
    // The expected strings use Italian number formats: 245000 prints as "245.000", 95.5 as "95,50"
    // and 1250 as "1.250".
    const QString flat = text(print(1, QString::number(id)));
    for (const char *expected :
         {"RIF-42", "NON ATTIVO", "ALTA", "245.000", "trattabile", "95,50", "1.250", "Via Po 3",
          "Rossi Mario", "049 111", "347 222", "Luminoso", "Descrizione in Inglese Bright flat",
          "Note Chiavi in agenzia", "02/03/2026", "Vendita", "Trilocale", "ABANO TERME"})
        EXPECT_TRUE(flat.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << flat.toStdString();
    // No French description is set, so its captioned row is left out entirely rather than printed
    // empty.
    EXPECT_FALSE(flat.contains(QStringLiteral("Descrizione in Francese")));
}

TEST_F(ListingSheetsTest, PriceKeptOffTheClientSheetAndThePosterWhenNotVisible)
{
    // Both the price and the address are marked not visible, and the client sheet (kind 2) must
    // drop them together with the price note, the "Prezzo" caption and the owner's name.
    const int hidden = m_records.listing(m_owner, QStringLiteral("RIF-1"),
                                         {{"PREZZO", 245000.0},
                                          {"PREZZO_VISIBILE", "N"},
                                          {"NOTE_PREZZO", "trattabile"},
                                          {"INDIRIZZO", "Via Segreta 1"},
                                          {"INDIRIZZO_VISIBILE", "N"}});
    QString flat = text(print(2, QString::number(hidden)));
    EXPECT_TRUE(flat.contains(QStringLiteral("RIF-1")));
    EXPECT_FALSE(flat.contains(QStringLiteral("245.000")));
    EXPECT_FALSE(flat.contains(QStringLiteral("trattabile")));
    EXPECT_FALSE(flat.contains(QStringLiteral("Prezzo")));
    EXPECT_FALSE(flat.contains(QStringLiteral("Via Segreta 1")));
    EXPECT_FALSE(flat.contains(QStringLiteral("Rossi Mario")));
    // Regression: the window display printed the price whatever PREZZO_VISIBILE held.
    flat = text(print(3, QString::number(hidden)));
    EXPECT_FALSE(flat.contains(QStringLiteral("245.000")));

    // Here the visibility fields are not set, and the visible checks below expect the price, note
    // and address to print on both the client sheet and the poster.
    const int shown = m_records.listing(
        m_owner, QStringLiteral("RIF-2"),
        {{"PREZZO", 198000.0}, {"NOTE_PREZZO", "trattabile"}, {"INDIRIZZO", "Via Aperta 2"}});
    flat = text(print(2, QString::number(shown)));
    EXPECT_TRUE(flat.contains(QStringLiteral("198.000")));
    EXPECT_TRUE(flat.contains(QStringLiteral("trattabile")));
    EXPECT_TRUE(flat.contains(QStringLiteral("Via Aperta 2")));
    flat = text(print(3, QString::number(shown)));
    // The poster puts a euro sign in front of the formatted price.
    EXPECT_TRUE(flat.contains(QStringLiteral("€ 198.000")));
}

TEST_F(ListingSheetsTest, PhotosMainFirstMissingFilesSkippedUpToTheBoxes)
{
    const int id = m_records.listing(m_owner, QStringLiteral("RIF-F"));
    // Photo 2 points at a file that is never written, so it must be skipped without leaving a gap.
    for (int n = 1; n <= 6; ++n)
        m_records.photo(id, n == 2 ? m_db.dir().file(QStringLiteral("sparita.png")) : photoFile(n));
    m_records.photo(id, photoFile(7), true); // the main photo
    // The main photo (107) comes first, the missing photo 2 is skipped, and the rest follow in
    // order up to the box count: five on the internal sheet, six on the client sheet and two on
    // the poster.
    EXPECT_EQ(widths(print(1, QString::number(id))), (QList<int>{107, 101, 103, 104, 105}));
    EXPECT_EQ(widths(print(2, QString::number(id))), (QList<int>{107, 101, 103, 104, 105, 106}));
    EXPECT_EQ(widths(print(3, QString::number(id))), (QList<int>{107, 101}));
}

TEST_F(ListingSheetsTest, ListingWithoutPhotosAndPosterLines)
{
    const int id = m_records.listing(m_owner, QStringLiteral("RIF-V"),
                                     {{"NR_LOCALI", 3.0},
                                      {"LOCALITA", "Monteortone"},
                                      {"PREZZO", 150000.0},
                                      {"DESCRIZIONE_VETRINA", "Splendido trilocale"}});
    const tests::PdfReader internal = print(1, QString::number(id));
    // With no photos, each report is a single page with zero images instead of showing
    // placeholders.
    EXPECT_EQ(internal.imagesPerPage(), QList<int>{0});
    const tests::PdfReader poster = print(3, QString::number(id));
    EXPECT_EQ(poster.imagesPerPage(), QList<int>{0});
    // 841.9 points is the long side of A4, so the poster is printed in landscape.
    EXPECT_NEAR(poster.pageSize().width(), 841.9, 0.5);
    const QString flat = text(poster);
    // The poster composes its lines from several fields, for example the room count 3 with the
    // kind as "Trilocale di 3 vani" and the town with LOCALITA as "ABANO TERME Monteortone".
    for (const char *expected : {"Vendita", "Trilocale di 3 vani", "Rif. RIF-V", "€ 150.000",
                                 "ABANO TERME Monteortone", "Splendido trilocale"})
        EXPECT_TRUE(flat.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << flat.toStdString();
}

TEST_F(ListingSheetsTest, PosterPrintsOnePageForEachListing)
{
    const int a = m_records.listing(m_owner, QStringLiteral("A-1"));
    const int b = m_records.listing(m_owner, QStringLiteral("B-2"), {{"ID_TIPOLOGIA_ANNUNCIO", 2}});
    // b is passed before a, but the pages come out as A-1 then B-2, with one listing per page.
    const tests::PdfReader pdf = print(3, QStringLiteral("%1,%2").arg(b).arg(a));
    ASSERT_EQ(pdf.pageCount(), 2);
    EXPECT_TRUE(pdf.text(1).contains(QStringLiteral("A-1")));
    EXPECT_TRUE(pdf.text(2).contains(QStringLiteral("B-2")));
    EXPECT_TRUE(pdf.text(2).contains(QStringLiteral("Affitto")));
}

// Regression: the IDs went into one "in (...)" list, which Firebird refuses above 1500 items.
TEST_F(ListingSheetsTest, TwoThousandListingsPrintInOneRun)
{
    const QList<int> ids = m_records.listings(m_owner, 2000);
    QStringList parts;
    for (const int id : ids)
        parts << QString::number(id);
    const tests::PdfReader pdf = print(2, parts.join(u','));
    const int pages = pdf.pageCount();
    // At least 500 pages for 2000 listings means no more than four sheets share a page on average.
    EXPECT_GE(pages, 500);
    EXPECT_TRUE(pdf.text(1).contains(QStringLiteral("MASSA-00000")));
    EXPECT_TRUE(pdf.text(pages).contains(QStringLiteral("MASSA-01999")));
    // A total count of exactly 2000 shows that each batch of IDs printed once, with no listing
    // lost or repeated across batches.
    EXPECT_EQ(pdf.text().count(QStringLiteral("MASSA-")), 2000);
}

} // namespace
