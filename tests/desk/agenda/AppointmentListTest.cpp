// The appointment list: the three openers and what they remember, titles and client texts,
// the buttons, "Mostra in Agenda" through the agenda link, the export and the report.
#include "desk/agenda/AppointmentText.h"
#include "desk/agenda/TFormElencoAppuntamenti.h"
#include "desk/common/OpenChildForm.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/agenda/AgendaRecords.h"
#include "tests/desk/common/ModalDriver.h"
#include "tests/platform/report/PdfReader.h"
#include "tests/platform/report/PreviewCapture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using desk::agenda::AppointmentOwner;
using desk::agenda::AppointmentText;
using desk::agenda::TFormElencoAppuntamenti;
using tests::at;

// Trims each of the five values and joins the non-empty ones with single blanks. When all five are
// empty the result is an empty QString.
TEST(AppointmentTextTest, ClientTextJoinsTheGivenValuesWithSingleBlanks)
{
    EXPECT_EQ(AppointmentText::clientText(QStringLiteral("Rossi Mario "), {}, {}, {},
                                          QStringLiteral("rossi@example.invalid")),
              QStringLiteral("Rossi Mario rossi@example.invalid"));
    EXPECT_EQ(
        AppointmentText::clientText({}, QStringLiteral(" 049 1"), {}, QStringLiteral("333"), {}),
        QStringLiteral("049 1 333"));
    EXPECT_EQ(AppointmentText::clientText({}, {}, {}, {}, {}), QString());
}

// The fixture gives each test its own database, services, prompter and record helper. m_pdf is a
// file in the test database's directory, where the report is printed.
class AppointmentListTest : public ::testing::Test {
protected:
    tests::TestDatabase m_db;
    tests::TestMainWindowServices m_services{m_db.db()};
    tests::ScriptedPrompter m_prompter;
    tests::AgendaRecords m_records{m_db.db()};
    QString m_pdf = m_db.dir().file(QStringLiteral("elenco.pdf"));

    int m_owner = m_records.client(QStringLiteral("Rossi Mario"), QStringLiteral("049 111"),
                                   QStringLiteral("rossi@example.invalid"));
    // The buyer has no phone, so the buyer's client text is just the name and the e-mail.
    int m_buyer = m_records.client(QStringLiteral("Bianchi Anna"), {},
                                   QStringLiteral("anna@example.invalid"));
    int m_listing = m_records.listing(m_owner, QStringLiteral("RIF-7"));
    int m_request = m_records.request(m_buyer);

    // Opens the list through openChildForm without showing it.
    static TFormElencoAppuntamenti *open()
    {
        return desk::common::openChildForm<TFormElencoAppuntamenti>();
    }
    // Collects column 3 of the grid for every row. Column 3 is "Descrizione", as the column
    // chooser test confirms.
    static QStringList descriptions(TFormElencoAppuntamenti *form)
    {
        QStringList found;
        auto *grid = form->findChild<QTableView *>(QStringLiteral("DBGridAppuntamenti"));
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            found << grid->model()->index(row, 3).data().toString();
        return found;
    }
    static QPushButton *button(QWidget *form, const char *name)
    {
        return form->findChild<QPushButton *>(QLatin1String(name));
    }
};

// A client's list holds the appointments on listings the client owns and on requests the client
// made. An appointment on another client's request is left out.
TEST_F(AppointmentListTest, ClientListHoldsTheAppointmentsOfItsListingsAndOfItsRequests)
{
    const int other = m_records.client(QStringLiteral("Verdi Luca"));
    m_records.appointment(at("2026-12-17 10:00"), at("2026-12-17 11:00"), "richiesta", 0,
                          m_request);
    m_records.appointment(at("2026-12-16 10:00"), at("2026-12-16 11:00"), "annuncio", m_listing);
    m_records.appointment(at("2026-12-18 10:00"), at("2026-12-18 11:00"), "di altri", 0,
                          m_records.request(other));
    TFormElencoAppuntamenti *form = open();
    form->listAppointmentsOfClient(m_owner);
    EXPECT_EQ(descriptions(form), QStringList{"annuncio"});
    form->listAppointmentsOfClient(m_buyer);
    EXPECT_EQ(descriptions(form), QStringList{"richiesta"});
    EXPECT_EQ(form->title(), QStringLiteral("Cliente Bianchi Anna anna@example.invalid"));

    // Both kinds for one client, by start.
    m_records.appointment(at("2026-12-15 10:00"), at("2026-12-15 11:00"), "sua casa",
                          m_records.listing(m_buyer, QStringLiteral("RIF-8")));
    // Asking again for the same record changes nothing, so the list first switches to the owner
    // and then back to the buyer to requery. The result comes ordered by start: 15 December before
    // 17 December.
    form->listAppointmentsOfClient(m_owner);
    form->listAppointmentsOfClient(m_buyer);
    EXPECT_EQ(descriptions(form), (QStringList{"sua casa", "richiesta"}));
}

// Regression: the list's grid had no column chooser, unlike every other grid of the program.
TEST_F(AppointmentListTest, TopLeftCellChoosesTheColumnsKeepingAtLeastOne)
{
    m_records.appointment(at("2026-12-16 10:00"), at("2026-12-16 11:00"), "visita", m_listing);
    TFormElencoAppuntamenti *form = open();
    form->listAppointmentsOfListing(m_listing);
    auto *grid = form->findChild<QTableView *>(QStringLiteral("DBGridAppuntamenti"));
    // The corner button is taken as the first QAbstractButton found among the grid's children.
    auto *corner = grid->findChild<QAbstractButton *>();
    ASSERT_NE(corner, nullptr);
    form->show();
    EXPECT_TRUE(corner->isVisible());
    EXPECT_GT(corner->width(), 0);
    constexpr int kDescription = 3;
    // Sets up a handler for the next modal dialog; the corner click below opens that dialog.
    tests::onNextModal([&](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Scelta Colonne"));
        auto *list = dialog->findChild<QListWidget *>();
        auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("ButtonConferma"));
        // The chooser lists the grid's six columns.
        ASSERT_EQ(list->count(), 6);
        EXPECT_EQ(list->item(kDescription)->text(), QStringLiteral("Descrizione"));
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Unchecked);
        // With every column unchecked, confirming brings the warning and leaves the dialog open,
        // so the same dialog is edited again.
        confirm->click(); // refused: the dialog stays
        EXPECT_EQ(m_prompter.last().text,
                  QStringLiteral("Almeno una Colonna deve essere visibile!"));
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(i == kDescription ? Qt::Unchecked : Qt::Checked);
        // Only "Descrizione" is unchecked now, so the confirmation is accepted.
        confirm->click();
    });
    corner->click();
    // After the dialog closes, column 3 is hidden and the others, such as column 0, are still
    // shown.
    EXPECT_TRUE(grid->isColumnHidden(kDescription));
    EXPECT_FALSE(grid->isColumnHidden(0));
}

// Regression: each opener remembered only its own last ID, so listing 1, client 1, listing 1
// left the client's list on screen under the listing's opener.
TEST_F(AppointmentListTest, SwitchingKindsWithTheSameIdRequeriesTheList)
{
    m_records.appointment(at("2026-12-16 10:00"), at("2026-12-16 11:00"), "sull'annuncio",
                          m_listing);
    // The value of m_listing is used as a client ID for the second appointment's request. Listing
    // 1 and client 1 therefore each have their own appointment.
    m_records.appointment(at("2026-12-16 12:00"), at("2026-12-16 13:00"), "col cliente", 0,
                          m_records.request(m_listing));
    ASSERT_EQ(m_listing, 1);
    TFormElencoAppuntamenti *form = open();
    // Listing 1, then client 1, then listing 1 again. Because the kind changed, the third call
    // requeries even though the ID repeats, and the listing's appointment and title come back.
    form->listAppointmentsOfListing(1);
    form->listAppointmentsOfClient(1);
    EXPECT_EQ(form->shownOwner(), AppointmentOwner::Client);
    form->listAppointmentsOfListing(1);
    EXPECT_EQ(form->shownOwner(), AppointmentOwner::Listing);
    EXPECT_EQ(descriptions(form), QStringList{"sull'annuncio"});
    EXPECT_EQ(form->title(), QStringLiteral("Annuncio con riferimento RIF-7"));
}

// A second call for the same listing does not requery. The appointment added in between stays off
// the list until the list is requeried.
TEST_F(AppointmentListTest, TheSameRecordAgainChangesNothing)
{
    m_records.appointment(at("2026-12-16 10:00"), at("2026-12-16 11:00"), "prima", m_listing);
    TFormElencoAppuntamenti *form = open();
    form->listAppointmentsOfListing(m_listing);
    m_records.appointment(at("2026-12-16 12:00"), at("2026-12-16 13:00"), "dopo", m_listing);
    form->listAppointmentsOfListing(m_listing);
    EXPECT_EQ(descriptions(form), QStringList{"prima"});
}

TEST_F(AppointmentListTest, ZeroClosesTheFormOnlyAfterARecordWasShown)
{
    // QPointer becomes null once the form is deleted, which shows whether it was closed and
    // destroyed.
    QPointer<TFormElencoAppuntamenti> form = open();
    // Zero on a list that has shown no record leaves the form open and visible.
    form->listAppointmentsOfRequest(0);
    tests::TestMainWindowServices::processDeletions();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    form->listAppointmentsOfRequest(m_request);
    // Once a request has been shown, zero closes the form. The form is destroyed when deferred
    // deletions are processed.
    form->listAppointmentsOfListing(0);
    tests::TestMainWindowServices::processDeletions();
    EXPECT_FALSE(form);
}

TEST_F(AppointmentListTest, TitlesOfTheThreeOpenersAndOfMissingRecords)
{
    TFormElencoAppuntamenti *form = open();
    // The request title carries the request's date and time and its client's text.
    form->listAppointmentsOfRequest(m_request);
    EXPECT_EQ(form->title(), QStringLiteral("Richiesta del 20/11/2026 09:15 dal Cliente Bianchi "
                                            "Anna anna@example.invalid"));
    form->listAppointmentsOfClient(m_owner);
    EXPECT_EQ(form->title(), QStringLiteral("Cliente Rossi Mario 049 111 rossi@example.invalid"));
    // For an ID with no record the title keeps its fixed words with empty values, and the grid has
    // no rows.
    form->listAppointmentsOfListing(424242);
    EXPECT_EQ(form->title(), QStringLiteral("Annuncio con riferimento "));
    EXPECT_EQ(form->rowCount(), 0);
    form->listAppointmentsOfRequest(424242);
    EXPECT_EQ(form->title(), QStringLiteral("Richiesta del  dal Cliente "));
}

TEST_F(AppointmentListTest, ButtonsFollowTheRowsAndTheAgendaLink)
{
    TFormElencoAppuntamenti *form = open();
    form->listAppointmentsOfListing(m_listing);
    // With no rows, "Mostra in Agenda" and the print button are both disabled.
    EXPECT_FALSE(button(form, "ButtonMostraInAgenda")->isEnabled());
    EXPECT_FALSE(button(form, "ButtonStampaElenco")->isEnabled());

    m_records.appointment(at("2026-12-16 10:00"), at("2026-12-16 11:00"), "visita", 0, m_request);
    m_records.appointment(at("2026-12-19 15:30"), at("2026-12-19 16:00"), "seconda", 0, m_request);
    form->listAppointmentsOfRequest(m_request);
    EXPECT_TRUE(button(form, "ButtonStampaElenco")->isEnabled());

    form->listAppointmentsOfClient(m_buyer);
    // For the client list, "Mostra in Agenda" is enabled once there are rows.
    ASSERT_TRUE(button(form, "ButtonMostraInAgenda")->isEnabled());
    auto *grid = form->findChild<QTableView *>(QStringLiteral("DBGridAppuntamenti"));
    // Row 1 is the 19 December appointment, because the rows are ordered by start.
    grid->selectRow(1);
    tests::RecordedCommands &commands = m_services.recordedCommands();
    // Earlier commands are cleared, so only the click's command is checked.
    commands.clear();
    button(form, "ButtonMostraInAgenda")->click();
    ASSERT_EQ(commands.names(), QStringList{"showAgendaDay"});
    // The single showAgendaDay command carries the selected appointment's start date in ISO form.
    EXPECT_EQ(commands.calls().at(0).text, at("2026-12-19 15:30").date().toString(Qt::ISODate));
}

TEST_F(AppointmentListTest, ExportMenuOffersHtmlOnly)
{
    m_records.appointment(at("2026-12-16 10:00"), at("2026-12-16 11:00"), "visita", m_listing);
    TFormElencoAppuntamenti *form = open();
    form->listAppointmentsOfListing(m_listing);
    // The four export entries, MenuEsporta0 to MenuEsporta3, all exist, but only tag 1 is enabled.
    for (int tag = 0; tag < 4; ++tag) {
        auto *item = form->findChild<QAction *>(QStringLiteral("MenuEsporta%1").arg(tag));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), tag == 1) << tag;
    }
    form->findChild<QAction *>(QStringLiteral("MenuEsporta1"))->trigger();
    // Triggering the HTML entry calls the services' grid export once, named "Appuntamenti".
    EXPECT_EQ(m_services.calls(), QStringList{"exportGrid Appuntamenti"});
}

TEST_F(AppointmentListTest, ListReportIsLandscapeWithTitleCaptionsNamesAndFullFooter)
{
    {
        // The agency fields of the OPZIONI row with ID 0 are written and committed in their own
        // scope, before the form opens.
        platform::db::Transaction t(m_db.db());
        platform::db::executeStatement(
            t, QStringLiteral("update OPZIONI set AZ_RAGSOC='Agenzia Sole', AZ_TEL1='049 9', "
                              "AZ_PIVA='12345678901' where ID=0"));
        t.commit();
    }
    m_records.appointment(at("2026-12-16 10:00"), at("2026-12-16 11:00"), "visita in via Po",
                          m_listing, m_request);
    TFormElencoAppuntamenti *form = open();
    form->listAppointmentsOfListing(m_listing);
    // The grid shows the client with phone and e-mail, the report the name as stored.
    auto *grid = form->findChild<QTableView *>(QStringLiteral("DBGridAppuntamenti"));
    // Column 4 of the grid holds the listing client's full text with phone and e-mail.
    EXPECT_EQ(grid->model()->index(0, 4).data().toString(),
              QStringLiteral("Rossi Mario 049 111 rossi@example.invalid"));

    tests::CapturedPreview preview;
    // The next print preview goes to m_pdf and is recorded in preview, so the click's report can
    // be read back.
    tests::printNextPreviewToPdf(m_pdf, &preview);
    button(form, "ButtonStampaElenco")->click();
    ASSERT_TRUE(preview.shown);
    const tests::PdfReader pdf(m_pdf);
    // A width of 841.9 points is the long side of A4, so the page is landscape.
    EXPECT_NEAR(pdf.pageSize().width(), 841.9, 0.5);
    const QString text = tests::simplified(pdf.text());
    // The report opens with the agency name, the title with the listing's reference, and the
    // column captions.
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "Agenzia Sole Elenco Appuntamenti per Annuncio con riferimento RIF-7 Data Inizio App.to "
        "Fine App.to Descrizione Cliente Annuncio Cliente Richiesta")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        QStringLiteral("16/12/2026 10:00 11:00 visita in via Po Rossi Mario Bianchi Anna")))
        << text.toStdString();
    // The report shows clients by name only, so the owner's e-mail never appears.
    EXPECT_FALSE(text.contains(QStringLiteral("rossi@example.invalid")));
    // The footer joins the agency name, the VAT number and the phone.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Agenzia Sole - P.Iva: 12345678901 Tel.: 049 9")))
        << text.toStdString();
}

} // namespace
