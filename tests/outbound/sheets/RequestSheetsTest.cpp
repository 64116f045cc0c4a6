// The request sheet's form and report, printed from the preview and read back from the PDF.
#include "desk/common/OpenChildForm.h"
#include "outbound/sheets/SelectionList.h"
#include "outbound/sheets/TFormSelezioneRichiestePerScheda.h"
#include "tests/outbound/sheets/SheetRecords.h"
#include "tests/platform/report/PdfReader.h"
#include "tests/platform/report/PreviewCapture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using outbound::sheets::TFormSelezioneRichiestePerScheda;

class RequestSheetsTest : public ::testing::Test {
protected:
    tests::TestDatabase m_db;
    tests::TestMainWindowServices m_services{m_db.db()};
    tests::ScriptedPrompter m_prompter;
    tests::SheetRecords m_records{m_db.db()};
    QString m_pdf = m_db.dir().file(QStringLiteral("richieste.pdf"));

    // Returns the raw PDF text with its line breaks kept, so tests can check single rows as well
    // as the flattened text.
    QString print(const QString &ids)
    {
        tests::CapturedPreview preview;
        tests::printNextPreviewToPdf(m_pdf, &preview);
        QPointer<TFormSelezioneRichiestePerScheda> form =
            desk::common::openChildForm<TFormSelezioneRichiestePerScheda>();
        form->printRequestSheets(ids);
        EXPECT_TRUE(preview.shown);
        tests::TestMainWindowServices::processDeletions();
        // A caller's list closes the form after printing, as it does for the listing sheets.
        EXPECT_FALSE(form);
        return tests::PdfReader(m_pdf).text();
    }
};

TEST_F(RequestSheetsTest, SheetShowsClientRangesFeaturesAndPluralTypeNames)
{
    const int client =
        m_records.client(QStringLiteral("Bianchi Anna"), {{"TELEFONO1", "049 222"},
                                                          {"EMAIL", "anna@example.invalid"},
                                                          {"NOTE", "Cerca con urgenza"}});
    // The zero bounds (PREZZO_MIN, MQ_MAX) are checked below to print as blanks, and BALCONE "S"
    // against GIARDINO "N" decides which feature captions appear.
    const int id = m_records.request(client, {{"PREZZO_MIN", 0.0},
                                              {"PREZZO_MAX", 250000.0},
                                              {"MQ_MIN", 80.0},
                                              {"MQ_MAX", 0.0},
                                              {"NR_LOCALI_MIN", 3},
                                              {"NR_LOCALI_MAX", 4},
                                              {"BOX_AUTO", "box doppio"},
                                              {"BALCONE", "S"},
                                              {"GIARDINO", "N"},
                                              {"NOTE", "Zona tranquilla"},
                                              {"FONTE", "Passaparola"}});
    // Towns and property types are added in an order different from the expected joined text, so
    // the sheet sets its own order for them.
    m_records.requestTown(id, 28001);
    m_records.requestTown(id, 1001);
    m_records.requestListingType(id, 1);
    m_records.requestPropertyType(id, 4);
    m_records.requestPropertyType(id, 2);
    const QString layout = print(QString::number(id));
    const QString flat = layout.simplified();
    for (const char *expected :
         {"Cliente: Bianchi Anna 049 222 anna@example.invalid", "Cerca con urgenza",
          "Comuni: ABANO TERME, AGLIÈ", "Tipologie Annuncio: Vendita",
          "Tipologie Immobili: Monolocali, Trilocali", "Zona tranquilla", "Passaparola",
          "box doppio", "Balcone"})
        EXPECT_TRUE(flat.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << layout.toStdString();
    EXPECT_FALSE(flat.contains(QStringLiteral("Giardino")));
    // "#,###": 0 prints as nothing, so the rows carry only the stated bounds.
    const auto row = [&layout](const char *caption) {
        for (const QString &line : layout.split(u'\n')) {
            if (line.contains(QLatin1String(caption)))
                return line.simplified();
        }
        return QString();
    };
    EXPECT_TRUE(row("Prezzo:").startsWith(QStringLiteral("Prezzo: 250.000")))
        << row("Prezzo:").toStdString();
    // The trailing space after 80 stands for the blank maximum.
    EXPECT_TRUE(row("MQ:").startsWith(QStringLiteral("MQ: 80 "))) << row("MQ:").toStdString();
    EXPECT_TRUE(row("Nr. Locali:").startsWith(QStringLiteral("Nr. Locali: 3 4")));
    // With neither room bound stored, the row keeps its caption and nothing else.
    EXPECT_EQ(row("Nr. Camere:"), QStringLiteral("Nr. Camere:"));
}

// Regression: the client's e-mail was cut at the edge of its box ("laura.bianchi@example.").
TEST_F(RequestSheetsTest, LongClientValuesPrintWhole)
{
    const char *name = "Immobiliare Costruzioni Bianchi & Figli S.r.l.";
    const char *phone = "+39 049 8765432 int. 12";
    const char *email = "laura.bianchi.amministrazione@example.invalid";
    const int client = m_records.client(
        QString::fromUtf8(name),
        {{"TELEFONO1", phone}, {"TELEFONO2", phone}, {"TELEFONO3", phone}, {"EMAIL", email}});
    const QString layout = print(QString::number(m_records.request(client)));
    const QString flat = layout.simplified();
    for (const char *value : {name, phone, email})
        EXPECT_TRUE(flat.contains(QString::fromUtf8(value))) << value << "\n"
                                                             << layout.toStdString();
}

TEST_F(RequestSheetsTest, RequestWithoutListsOrClientStillPrintsWithoutTheirBands)
{
    // Client 0 means the request has no client, and no towns or types are added.
    const int orphan = m_records.request(0, {{"NOTE", "Senza cliente"}});
    const QString flat = print(QString::number(orphan)).simplified();
    EXPECT_TRUE(flat.contains(QStringLiteral("Senza cliente")));
    // The client caption still prints even with no client, while the town and type bands, which
    // have no rows, are left out.
    EXPECT_TRUE(flat.contains(QStringLiteral("Cliente:")));
    EXPECT_FALSE(flat.contains(QStringLiteral("Comuni:")));
    EXPECT_FALSE(flat.contains(QStringLiteral("Tipologie Annuncio:")));
    EXPECT_FALSE(flat.contains(QStringLiteral("Tipologie Immobili:")));
}

TEST_F(RequestSheetsTest, SheetsComeInClientOrderAndTheChoiceListNamesEachRequest)
{
    const int zeta = m_records.request(m_records.client(QStringLiteral("Zeta Carla")));
    const int alfa = m_records.client(QStringLiteral("Alfa Bruno"));
    const int first = m_records.request(alfa);
    const int second = m_records.request(alfa);
    // The IDs are passed as Zeta's request first and Alfa's two in reverse, yet both Alfa sheets
    // come before Zeta's, so the sheets are ordered by client name.
    const QString flat =
        print(QStringLiteral("%1,%2,%3").arg(zeta).arg(second).arg(first)).simplified();
    EXPECT_LT(flat.indexOf(QStringLiteral("Alfa Bruno")),
              flat.indexOf(QStringLiteral("Zeta Carla")));
    EXPECT_EQ(flat.count(QStringLiteral("Alfa Bruno")), 2);

    // The choice list also sorts by client name and labels each request only with that name, so
    // Alfa's two requests show identical text.
    auto *form = desk::common::openChildForm<TFormSelezioneRichiestePerScheda>();
    ASSERT_EQ(form->selectionList()->count(), 3);
    EXPECT_EQ(form->selectionList()->item(0)->text(), QStringLiteral("Alfa Bruno"));
    EXPECT_EQ(form->selectionList()->item(1)->text(), QStringLiteral("Alfa Bruno"));
    EXPECT_EQ(form->selectionList()->item(2)->text(), QStringLiteral("Zeta Carla"));
}

TEST_F(RequestSheetsTest, EmptyListLeavesTheFormOpenAndNothingTickedAsks)
{
    m_records.request(m_records.client(QStringLiteral("Alfa Bruno")));
    QPointer<TFormSelezioneRichiestePerScheda> form =
        desk::common::openChildForm<TFormSelezioneRichiestePerScheda>();
    // An empty caller's list shows no prompt and keeps the form open for a manual choice.
    form->printRequestSheets(QString());
    EXPECT_TRUE(m_prompter.prompts().empty());
    form->findChild<QPushButton *>(QStringLiteral("ButtonConferma"))->click();
    ASSERT_EQ(m_prompter.prompts().size(), 1u);
    EXPECT_EQ(m_prompter.last().text, QStringLiteral("Selezionare almeno una Richiesta"));
    // Unlike the listing form, this title is fixed by the form itself, not set by the test.
    EXPECT_EQ(m_prompter.last().title, QStringLiteral("Selezione Richieste Per Scheda"));
    tests::TestMainWindowServices::processDeletions();
    EXPECT_TRUE(form);

    tests::CapturedPreview preview;
    tests::printNextPreviewToPdf(m_pdf, &preview);
    // Selecting all and confirming prints the one request, and the form stays open because the
    // choice was made by hand.
    form->findChild<QPushButton *>(QStringLiteral("ButtonSelezionaTutto"))->click();
    form->findChild<QPushButton *>(QStringLiteral("ButtonConferma"))->click();
    EXPECT_TRUE(preview.shown);
    EXPECT_TRUE(tests::PdfReader(m_pdf).text().contains(QStringLiteral("Alfa Bruno")));
    tests::TestMainWindowServices::processDeletions();
    EXPECT_TRUE(form);
}

} // namespace
