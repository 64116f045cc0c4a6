// Prints the first page of each report over sample records in a fresh copy of the shipped
// database and saves it as PNG into the folder given as the only argument (docs/screenshots):
//   build/screenshots/reports_screenshots docs/screenshots
#include "desk/agenda/AppointmentListReport.h"
#include "desk/agenda/AppointmentPrintReport.h"
#include "desk/agenda/AppointmentStore.h"
#include "desk/agenda/TFormElencoAppuntamenti.h"
#include "desk/agenda/TFormStampaAppuntamenti.h"
#include "desk/common/AgencyLetterhead.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/QtPrompter.h"
#include "outbound/sheets/ListingSheetReport.h"
#include "outbound/sheets/RequestSheetReport.h"
#include "outbound/sheets/SelectionList.h"
#include "outbound/sheets/SheetStore.h"
#include "outbound/sheets/TFormSelezioneAnnunciPerScheda.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Report.h"
#include "platform/text/QtTranslations.h"
#include "tests/desk/agenda/AgendaRecords.h"
#include "tests/outbound/sheets/SheetRecords.h"
#include "tests/platform/report/PdfReader.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"
#include "tools/screenshots/Shot.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cstdio>

namespace {

using tools::screenshots::settle;

using desk::common::AgencyLetterhead;

// Draws a 640×480 house and saves it to path, returning the path. seed moves the house right by 10
// px a step: with seed 3 the wall starts at x 190 and the roof peak is at x 350.
QString picture(const QString &path, const QColor &wall, int seed)
{
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(120, 170, 230));
    sky.setColorAt(1, QColor(210, 230, 250));
    p.fillRect(image.rect(), sky);
    p.fillRect(0, 330, 640, 150, QColor(110, 160, 80));
    p.setBrush(wall);
    p.setPen(Qt::NoPen);
    p.drawRect(160 + seed * 10, 200, 320, 200);
    p.setBrush(QColor(160, 60, 40));
    p.drawPolygon(QPolygon(
        {QPoint(140 + seed * 10, 200), QPoint(320 + seed * 10, 90), QPoint(500 + seed * 10, 200)}));
    p.setBrush(QColor(90, 60, 40));
    p.drawRect(290 + seed * 10, 300, 60, 100);
    p.end();
    image.save(path);
    return path;
}

// Renders the report to a PDF in the database's folder, then writes page 1 of that PDF as a PNG
// named after the report into the output folder, passing 80 to renderPng. The name is printed to
// stdout as a progress line.
void save(platform::report::Report &report, const QString &folder, const QString &name,
          const tests::TestDatabase &db)
{
    const QString pdf = db.dir().file(name + QStringLiteral(".pdf"));
    report.renderToPdf(pdf);
    tests::PdfReader(pdf).renderPng(1, QDir(folder).filePath(name + QStringLiteral(".png")), 80);
    std::printf("%s\n", qPrintable(name));
}

// Saves the widget as it is drawn, under the given name with .png added.
void grab(QWidget *window, const QString &folder, const QString &name)
{
    tools::screenshots::save(*window, QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform only when none is set, so the program runs without a display but
    // still follows an explicit setting.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's message boxes, as the user sees them.
    desk::common::installQtPrompter();
    // Loads Italian translations into the application, which sets the language of the texts Qt
    // itself draws.
    platform::text::QtTranslations::installItalian(app);
    if (argc != 2) {
        std::fprintf(stderr, "usage: reports_screenshots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    tests::TestDatabase db;
    auto &database = db.db();
    {
        // Draws a 264×196 logo with white "IA" on blue, saves it next to the database, and stores
        // its path in AZ_LOGO with the agency's details.
        const QString logo = db.dir().file(QStringLiteral("logo.png"));
        QImage image(264, 196, QImage::Format_RGB32);
        image.fill(QColor(30, 90, 160));
        QPainter p(&image);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 48, QFont::Bold));
        p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("IA"));
        p.end();
        image.save(logo);
        platform::db::Transaction t(database);
        // Only the options row with ID 0 is updated; the letterheads read further down take the
        // agency's name, address and logo from it.
        platform::db::executeStatement(
            t,
            QStringLiteral("update OPZIONI set AZ_RAGSOC='Immobiliare Aurora', "
                           "AZ_INDIRIZZO='Via Roma 12', AZ_CAP='35031', AZ_CITTA='Abano Terme', "
                           "AZ_PROV='PD', AZ_PIVA='01234567890', AZ_TEL1='049 8123456', "
                           "AZ_CELL='333 1234567', AZ_SITOWEB='www.aurora.example', "
                           "AZ_EMAIL='info@aurora.example', AZ_LOGO=? where ID=0"),
            {logo});
        // Committed before the sample records are created, so every later read sees the agency
        // data.
        t.commit();
    }
    tests::SheetRecords sheets(database);
    tests::AgendaRecords agenda(database);
    const int owner =
        sheets.client(QStringLiteral("Rossi Mario"), {{"TELEFONO1", "049 111222"},
                                                      {"TELEFONO2", "347 2223334"},
                                                      {"EMAIL", "rossi@example.invalid"}});
    const int buyer = sheets.client(QStringLiteral("Bianchi Anna"),
                                    {{"TELEFONO1", "049 333444"},
                                     {"EMAIL", "anna@example.invalid"},
                                     {"NOTE", "Preferisce essere chiamata dopo le 18."}});
    // The listing fills the columns that the sheets print, so the pages show filled fields rather
    // than blanks.
    const int listing = sheets.listing(
        owner, QStringLiteral("AB-0142"),
        {{"PREZZO", 245000.0},
         {"NOTE_PREZZO", "trattabile"},
         {"MQ", 95.5},
         {"NR_LOCALI", 3.0},
         {"NR_SERVIZI", 2.0},
         {"NR_CAMERE", 2},
         {"NR_CAMERE_DOPPIE", 1},
         {"PIANO", "2"},
         {"TOTALE_PIANI", 4},
         {"BOX_AUTO", "box singolo"},
         {"MQ_BOX", 14.0},
         {"CUCINA", "abitabile"},
         {"RISCALDAMENTO", "autonomo"},
         {"CONDIZIONI", "ottime"},
         {"DISPONIBILITA", "subito"},
         {"SPESE_COND_MENSILI", 90.0},
         {"BALCONE", "S"},
         {"ASCENSORE", "S"},
         {"CANTINA", "S"},
         {"SOGGIORNO", "S"},
         {"PRIORITA", 3},
         {"LOCALITA", "Monteortone"},
         {"INDIRIZZO", "Via dei Colli 8"},
         {"CAP_ANNUNCIO", "35031"},
         {"LUOGO_X_APPUNTAMENTO", "Davanti alla farmacia di Monteortone"},
         {"DATA_INSERIMENTO", QDateTime(QDate(2026, 10, 5), QTime(0, 0))},
         {"DATA_AGGIORNAMENTO", QDateTime(QDate(2026, 12, 1), QTime(17, 42))},
         {"DESCRIZIONE", "Luminoso trilocale al secondo piano con ascensore, soggiorno con "
                         "angolo cottura, due camere, doppi servizi, balcone con vista sui "
                         "colli. Box e cantina al piano terra."},
         {"DESCRIZIONE_VETRINA", "Trilocale con vista sui colli, box e cantina"},
         {"DESCRIZIONE_ING", "Bright three-room flat with a view of the hills."},
         {"NOTE", "Chiavi in agenzia."}});
    const QColor walls[] = {QColor(235, 220, 180), QColor(240, 200, 170), QColor(220, 225, 230),
                            QColor(250, 240, 200), QColor(230, 210, 200), QColor(210, 220, 190)};
    // Writes six photos, each with its own wall colour and a seed that shifts the house. Only the
    // first, with i == 0, is passed true.
    for (int i = 0; i < 6; ++i)
        sheets.photo(listing,
                     picture(db.dir().file(QStringLiteral("foto%1.png").arg(i)), walls[i], i),
                     i == 0);
    const int request = sheets.request(buyer, {{"PREZZO_MIN", 150000.0},
                                               {"PREZZO_MAX", 260000.0},
                                               {"MQ_MIN", 80.0},
                                               {"NR_LOCALI_MIN", 3},
                                               {"NR_LOCALI_MAX", 4},
                                               {"NR_CAMERE_MIN", 2},
                                               {"BOX_AUTO", "box singolo"},
                                               {"BALCONE", "S"},
                                               {"ASCENSORE", "S"},
                                               {"NOTE", "Zona tranquilla, vicino alle scuole."},
                                               {"FONTE", "Passaparola"}});
    // Adds two towns, one listing type and two property types to the request, each by id.
    sheets.requestTown(request, 28001);
    sheets.requestTown(request, 28060);
    sheets.requestListingType(request, 1);
    sheets.requestPropertyType(request, 4);
    sheets.requestPropertyType(request, 5);
    using tests::at;
    // Three appointments fall on the same day: the first is linked to both the listing and the
    // request, the second only to the listing, and the third only to the request, with 0 as its
    // listing.
    agenda.appointment(at("2026-12-16 09:30"), at("2026-12-16 10:30"),
                       QStringLiteral("Visita all'appartamento di Via dei Colli con la signora "
                                      "Bianchi; portare la planimetria."),
                       listing, request);
    agenda.appointment(at("2026-12-16 11:00"), at("2026-12-16 11:30"),
                       QStringLiteral("Firma del mandato di vendita"), listing);
    agenda.appointment(at("2026-12-16 15:00"), at("2026-12-16 16:00"),
                       QStringLiteral("Richiamare la signora Bianchi per una seconda visita"), 0,
                       request);

    {
        // The window from 08:00 to 20:00 takes in all three appointments, and the print uses the
        // short footer.
        desk::agenda::AppointmentPrintReport print(
            desk::agenda::AppointmentStore::startingBetween(database, at("2026-12-16 08:00"),
                                                            at("2026-12-16 20:00")),
            AgencyLetterhead::read(database, AgencyLetterhead::Footer::Short), true, true);
        save(print.report(), folder, QStringLiteral("report-appointment-print"), db);
    }
    {
        // Lists the appointments of the listing, which are the two created with it, under the
        // title the store gives for that listing.
        desk::agenda::AppointmentListReport list(
            desk::agenda::AppointmentStore::of(database, desk::agenda::AppointmentOwner::Listing,
                                               listing),
            desk::agenda::AppointmentStore::title(database, desk::agenda::AppointmentOwner::Listing,
                                                  listing),
            AgencyLetterhead::read(database, AgencyLetterhead::Footer::Full));
        save(list.report(), folder, QStringLiteral("report-appointment-list"), db);
    }
    using Kind = outbound::sheets::ListingSheetReport::Kind;
    // Each kind of listing sheet is saved to its own file.
    const struct {
        Kind kind;
        const char *name;
    } kinds[] = {{Kind::Internal, "report-listing-sheet-internal"},
                 {Kind::Client, "report-listing-sheet-client"},
                 {Kind::Window, "report-listing-sheet-window"}};
    // A new report is built for each kind from the same single listing with the full footer.
    for (const auto &k : kinds) {
        outbound::sheets::ListingSheetReport sheet(
            k.kind, outbound::sheets::SheetStore::listings(database, {listing}),
            AgencyLetterhead::read(database, AgencyLetterhead::Footer::Full));
        save(sheet.report(), folder, QString::fromLatin1(k.name), db);
    }
    {
        // Builds the request's sheet from the single request created above.
        outbound::sheets::RequestSheetReport sheet(
            outbound::sheets::SheetStore::requests(database, {request}),
            AgencyLetterhead::read(database, AgencyLetterhead::Footer::Full));
        save(sheet.report(), folder, QStringLiteral("report-request-sheet"), db);
    }
    // The windows, at the sizes they open with.
    tests::TestMainWindowServices services(database);
    // The print form is set to the day of the sample appointments.
    auto *print = desk::common::openChildForm<desk::agenda::TFormStampaAppuntamenti>();
    print->setPrintDay(QDate(2026, 12, 16));
    // The form's parent widget is grabbed rather than the form itself, so the subwindow around it
    // is in the image.
    grab(print->parentWidget(), folder, QStringLiteral("window-appointment-print"));
    auto *list = desk::common::openChildForm<desk::agenda::TFormElencoAppuntamenti>();
    // Lists the buyer's appointments, which are the first and third, both linked to her request.
    list->listAppointmentsOfClient(buyer);
    grab(list->parentWidget(), folder, QStringLiteral("window-appointment-list"));
    auto *choice = desk::common::openChildForm<outbound::sheets::TFormSelezioneAnnunciPerScheda>();
    choice->setWindowTitle(QStringLiteral("Selezione Annunci per Scheda Annuncio per Cliente"));
    // Adds 23 listings AB-150 to AB-172 after the first opening. Together with AB-0142 there are
    // 24 listings to choose from.
    for (int i = 0; i < 23; ++i)
        sheets.listing(owner, QStringLiteral("AB-%1").arg(150 + i));
    // The form is closed and events are processed before it is opened again, so the reopened form
    // is built after the new listings exist.
    choice->close();
    settle();
    choice = desk::common::openChildForm<outbound::sheets::TFormSelezioneAnnunciPerScheda>();
    choice->setWindowTitle(QStringLiteral("Selezione Annunci per Scheda Annuncio per Cliente"));
    // Ticks every listing in the list before the shot.
    choice->selectionList()->checkAll();
    grab(choice->parentWidget(), folder, QStringLiteral("window-listing-sheet-choice"));
    {
        outbound::sheets::ListingSheetReport sheet(
            Kind::Client, outbound::sheets::SheetStore::listings(database, {listing}),
            AgencyLetterhead::read(database, AgencyLetterhead::Footer::Full));
        // The printer takes the report's page layout, and each time the preview asks for pages the
        // report renders onto the printer the dialog gives.
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(sheet.report().pageLayout());
        QPrintPreviewDialog preview(&printer);
        preview.setWindowTitle(QStringLiteral("Anteprima di Stampa - ") + sheet.report().title());
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                         [&sheet](QPrinter *target) { sheet.report().render(*target); });
        // The dialog is sized like the main window before it is shown and grabbed.
        preview.resize(1024, 740);
        preview.show();
        grab(&preview, folder, QStringLiteral("window-report-preview"));
    }
    // Always returns 0: the save helpers here do not report failures.
    return 0;
}
