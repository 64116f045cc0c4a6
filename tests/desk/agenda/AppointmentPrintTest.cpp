// The appointment print: presets from an injected calendar, SetPrintDay, the period's bounds,
// the sub-bands by link and tick, the stored ticks, and the report read back from its PDF.
#include "desk/agenda/AppointmentPeriod.h"
#include "desk/agenda/AppointmentStore.h"
#include "desk/agenda/TFormStampaAppuntamenti.h"
#include "desk/common/OpenChildForm.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/agenda/AgendaRecords.h"
#include "tests/platform/report/PdfReader.h"
#include "tests/platform/report/PreviewCapture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

using desk::agenda::AppointmentPeriod;
using desk::agenda::AppointmentStore;
using desk::agenda::TFormStampaAppuntamenti;
using tests::at;

// Fixed days used as "today": Wednesday 16 and Sunday 20 December 2026.
const QDate kWednesday(2026, 12, 16);
const QDate kSunday(2026, 12, 20);

// Tags 0–2 are today 08–20, 08–13 and 14–20, tags 3–5 the same for tomorrow, and tag 6 the week
// from Monday 08:00 to Sunday 20:00. From a Wednesday, a Sunday or the Monday itself, tag 6 gives
// 14–20 December. Tomorrow from 31 December is 1 January 2027.
TEST(AppointmentPeriodTest, PresetsCountFromToday)
{
    const struct {
        int tag;
        QDate today;
        QString start;
        QString end;
    } cases[] = {
        {0, kWednesday, "2026-12-16 08:00", "2026-12-16 20:00"},
        {1, kWednesday, "2026-12-16 08:00", "2026-12-16 13:00"},
        {2, kWednesday, "2026-12-16 14:00", "2026-12-16 20:00"},
        {3, kWednesday, "2026-12-17 08:00", "2026-12-17 20:00"},
        {4, kWednesday, "2026-12-17 08:00", "2026-12-17 13:00"},
        {5, kWednesday, "2026-12-17 14:00", "2026-12-17 20:00"},
        {6, kWednesday, "2026-12-14 08:00", "2026-12-20 20:00"},
        // On a Sunday the week began six days before.
        {6, kSunday, "2026-12-14 08:00", "2026-12-20 20:00"},
        {6, QDate(2026, 12, 14), "2026-12-14 08:00", "2026-12-20 20:00"},
        // Tomorrow across the year's end.
        {3, QDate(2026, 12, 31), "2027-01-01 08:00", "2027-01-01 20:00"},
    };
    for (const auto &c : cases) {
        const AppointmentPeriod period = AppointmentPeriod::preset(c.tag, c.today);
        EXPECT_EQ(period.start, at(c.start)) << c.tag << " " << c.today.toString().toStdString();
        EXPECT_EQ(period.end, at(c.end)) << c.tag << " " << c.today.toString().toStdString();
    }
    // A tag past 6 gives a period that is not valid.
    EXPECT_FALSE(AppointmentPeriod::preset(7, kWednesday).isValid());
}

class AppointmentPrintTest : public ::testing::Test {
protected:
    tests::TestDatabase m_db;
    tests::TestMainWindowServices m_services{m_db.db()};
    tests::ScriptedPrompter m_prompter;
    tests::AgendaRecords m_records{m_db.db()};
    // The report of every print in a test is written to this same file, each print replacing the
    // last.
    QString m_pdf = m_db.dir().file(QStringLiteral("appuntamenti.pdf"));

    TFormStampaAppuntamenti *openForm()
    {
        // The form's calendar is a lambda that always gives kWednesday, so the presets are fixed.
        // Writing the form into childFormInstance makes it the registered instance, as
        // openChildForm would, and the services adopt it.
        auto *form = new TFormStampaAppuntamenti([] { return kWednesday; });
        desk::common::childFormInstance<TFormStampaAppuntamenti>() = form;
        m_services.adoptChildForm(form);
        return form;
    }
    static QCheckBox *tick(QWidget *form, const char *name)
    {
        return form->findChild<QCheckBox *>(QLatin1String(name));
    }
    // Prints with the form's fields and ticks; the text of the PDF.
    QString print(TFormStampaAppuntamenti *form)
    {
        // The capture is set up before the click, so the click's preview is printed to m_pdf. The
        // preview must be shown maximised.
        tests::CapturedPreview preview;
        tests::printNextPreviewToPdf(m_pdf, &preview);
        form->findChild<QPushButton *>(QStringLiteral("ButtonConferma"))->click();
        EXPECT_TRUE(preview.shown);
        EXPECT_TRUE(preview.maximised);
        return tests::simplified(tests::PdfReader(m_pdf).text());
    }
};

TEST_F(AppointmentPrintTest, PresetButtonsAndSetPrintDayFillTheFields)
{
    TFormStampaAppuntamenti *form = openForm();
    // "Tutta la settimana" fills Monday 08:00 to Sunday 20:00 of the fixed week; "Domani
    // pomeriggio" fills 14:00–20:00 of 17 December.
    form->findChild<QPushButton *>(QStringLiteral("ButtonTuttaLaSettimana"))->click();
    EXPECT_EQ(form->printStart(), at("2026-12-14 08:00"));
    EXPECT_EQ(form->printEnd(), at("2026-12-20 20:00"));
    form->findChild<QPushButton *>(QStringLiteral("ButtonDomaniPomeriggio"))->click();
    EXPECT_EQ(form->printStart(), at("2026-12-17 14:00"));
    EXPECT_EQ(form->printEnd(), at("2026-12-17 20:00"));

    // setPrintDay puts the given day in both date fields and resets the times to 08:00 and 20:00.
    form->setPrintDay(QDate(2027, 2, 3));
    EXPECT_EQ(form->findChild<QDateEdit *>(QStringLiteral("DateEditInizio"))->date(),
              QDate(2027, 2, 3));
    EXPECT_EQ(form->findChild<QDateEdit *>(QStringLiteral("DateEditFine"))->date(),
              QDate(2027, 2, 3));
    EXPECT_EQ(form->findChild<QTimeEdit *>(QStringLiteral("TimeEditInizio"))->time(), QTime(8, 0));
    EXPECT_EQ(form->findChild<QTimeEdit *>(QStringLiteral("TimeEditFine"))->time(), QTime(20, 0));
}

// Appointments are picked by start alone, with both bounds included. 07:00 is out although it ends
// at 09:00, 19:30 is in although it ends at 21:00, 20:00 is in and 20:01 is out.
TEST_F(AppointmentPrintTest, PeriodTakesAppointmentsByStartWithBothBoundsIncluded)
{
    m_records.appointment(at("2026-12-16 07:00"), at("2026-12-16 09:00"), "prima");
    m_records.appointment(at("2026-12-16 08:00"), at("2026-12-16 08:30"), "inizio");
    m_records.appointment(at("2026-12-16 19:30"), at("2026-12-16 21:00"), "sera");
    m_records.appointment(at("2026-12-16 20:00"), at("2026-12-16 20:30"), "fine");
    m_records.appointment(at("2026-12-16 20:01"), at("2026-12-16 20:30"), "dopo");
    m_records.appointment(at("2026-12-16 12:00"), at("2026-12-16 13:00"), "mezzogiorno B");
    m_records.appointment(at("2026-12-16 12:00"), at("2026-12-16 12:30"), "mezzogiorno A");
    const AppointmentPeriod today = AppointmentPeriod::preset(0, kWednesday);
    QStringList found;
    for (const auto &row : AppointmentStore::startingBetween(m_db.db(), today.start, today.end))
        found << row.description;
    // The two noon appointments come back A before B, although B was stored first.
    EXPECT_EQ(found, (QStringList{"inizio", "mezzogiorno A", "mezzogiorno B", "sera", "fine"}));
    // An end before the start finds nothing.
    EXPECT_TRUE(AppointmentStore::startingBetween(m_db.db(), today.end, today.start).isEmpty());
}

// One appointment has a listing and a request; the other has no links.
TEST_F(AppointmentPrintTest, SubBandsPrintOnlyWhenLinkedAndTicked)
{
    const int owner = m_records.client(QStringLiteral("Rossi Mario"), QStringLiteral("049 111"),
                                       QStringLiteral("rossi@example.invalid"));
    const int buyer = m_records.client(QStringLiteral("Bianchi Anna"), QStringLiteral("049 222"));
    const int listing =
        m_records.listing(owner, QStringLiteral("RIF-7"), QStringLiteral("Via Po 3"),
                          QStringLiteral("Davanti al portone"));
    const int request = m_records.request(buyer);
    m_records.appointment(at("2026-12-16 09:00"), at("2026-12-16 10:00"),
                          QStringLiteral("Visita con tutto"), listing, request);
    m_records.appointment(at("2026-12-16 11:00"), at("2026-12-16 11:30"),
                          QStringLiteral("Telefonata senza legami"));

    // For each combination of the two ticks, the number of listing and request sub-bands expected
    // in the PDF.
    const struct {
        bool listingTick;
        bool requestTick;
        int listingBands;
        int requestBands;
    } cases[] = {
        {true, true, 1, 1}, {false, true, 0, 1}, {true, false, 1, 0}, {false, false, 0, 0}};
    // The same form prints all four cases, with only the ticks changed between prints.
    TFormStampaAppuntamenti *form = openForm();
    for (const auto &c : cases) {
        tick(form, "CheckBoxInfoAnnunci")->setChecked(c.listingTick);
        tick(form, "CheckBoxInfoRichieste")->setChecked(c.requestTick);
        const QString text = print(form);
        // At most one band of each kind appears, because the unlinked appointment gets none
        // whatever the ticks.
        EXPECT_EQ(text.count(QStringLiteral("Info Annuncio:")), c.listingBands)
            << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Info Richiesta:")), c.requestBands);
        EXPECT_EQ(text.contains(QStringLiteral("Davanti al portone")), c.listingBands == 1);
        EXPECT_EQ(text.contains(QStringLiteral("Bianchi Anna")), c.requestBands == 1);
        // The main line, with the short weekday, the date, the times and the description, prints
        // in every case.
        EXPECT_TRUE(text.contains(QStringLiteral("mer 16 dic 09:00 10:00 Visita con tutto")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("11:00 11:30 Telefonata senza legami")));
    }
}

TEST_F(AppointmentPrintTest, ReportShowsListingDetailsAndTheShortLetterhead)
{
    {
        platform::db::Transaction t(m_db.db());
        platform::db::executeStatement(
            t, QStringLiteral("update OPZIONI set AZ_RAGSOC='Agenzia Sole', AZ_TEL1='049 9', "
                              "AZ_SITOWEB='www.sole.example', AZ_EMAIL='sole@example.invalid', "
                              "AZ_PIVA='12345678901' where ID=0"));
        t.commit();
    }
    const int owner = m_records.client(QStringLiteral("Rossi Mario"), QStringLiteral("049 111"),
                                       QStringLiteral("rossi@example.invalid"));
    // The listing's details in the report include values set by the record helper.
    const int listing =
        m_records.listing(owner, QStringLiteral("RIF-7"), QStringLiteral("Via Po 3"));
    m_records.appointment(at("2026-12-16 09:00"), at("2026-12-16 10:00"), QStringLiteral("Visita"),
                          listing);
    TFormStampaAppuntamenti *form = openForm();
    const QString text = print(form);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Agenzia Sole"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Info Annuncio:")));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Rossi Mario 049 111 rossi@example.invalid Vendita Trilocale ABANO TERME Via Po 3")))
        << text.toStdString();
    // This footer names the VAT number and the e-mail but leaves out the phone and the website,
    // which are set in OPZIONI but checked absent below.
    EXPECT_TRUE(text.endsWith(
        QStringLiteral("Agenzia Sole - P.Iva: 12345678901 - E-mail: sole@example.invalid")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("049 9")));
    EXPECT_FALSE(text.contains(QStringLiteral("www.sole.example")));
    const tests::PdfReader pdf(m_pdf);
    // 595.3 by 841.9 points is A4 portrait.
    EXPECT_NEAR(pdf.pageSize().width(), 595.3, 0.5);
    EXPECT_NEAR(pdf.pageSize().height(), 841.9, 0.5);
}

TEST_F(AppointmentPrintTest, EndBeforeStartPrintsTheLetterheadOnly)
{
    m_records.appointment(at("2026-12-16 09:00"), at("2026-12-16 10:00"), QStringLiteral("Visita"));
    TFormStampaAppuntamenti *form = openForm();
    // The end date, 15 December, falls before the preset start of 16 December, so no appointment
    // starts in the period.
    form->findChild<QDateEdit *>(QStringLiteral("DateEditFine"))->setDate(QDate(2026, 12, 15));
    const QString text = print(form);
    EXPECT_FALSE(text.contains(QStringLiteral("Visita")));
    // The letterhead and footer still print without any appointment rows.
    EXPECT_TRUE(text.contains(QStringLiteral("P.Iva:")));
}

TEST_F(AppointmentPrintTest, AppointmentWithMissingListingAndClientlessRequestStillPrints)
{
    // A request with client 0 has no client.
    const int request = m_records.request(0);
    // A link to a listing that is not there any more: the outer joins keep the appointment.
    m_records.appointment(at("2026-12-16 09:00"), at("2026-12-16 10:00"), QStringLiteral("Orfano"),
                          999999, request);
    TFormStampaAppuntamenti *form = openForm();
    const QString text = print(form);
    EXPECT_TRUE(text.contains(QStringLiteral("Orfano")));
    EXPECT_TRUE(text.contains(QStringLiteral("Info Annuncio:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Info Richiesta:")));
}

// The ticks are stored when the form closes and restored on the next opening. Two rounds with
// opposite values show that the restored ticks are the stored ones, not defaults.
TEST_F(AppointmentPrintTest, TicksAreKeptForTheNextOpening)
{
    TFormStampaAppuntamenti *form = openForm();
    tick(form, "CheckBoxInfoAnnunci")->setChecked(false);
    tick(form, "CheckBoxInfoRichieste")->setChecked(true);
    form->close();
    // Processing deferred deletions destroys the closed form before the next one is built.
    tests::TestMainWindowServices::processDeletions();

    form = openForm();
    EXPECT_FALSE(tick(form, "CheckBoxInfoAnnunci")->isChecked());
    EXPECT_TRUE(tick(form, "CheckBoxInfoRichieste")->isChecked());
    tick(form, "CheckBoxInfoAnnunci")->setChecked(true);
    tick(form, "CheckBoxInfoRichieste")->setChecked(false);
    form->close();
    tests::TestMainWindowServices::processDeletions();
    form = openForm();
    EXPECT_TRUE(tick(form, "CheckBoxInfoAnnunci")->isChecked());
    EXPECT_FALSE(tick(form, "CheckBoxInfoRichieste")->isChecked());
}

} // namespace
