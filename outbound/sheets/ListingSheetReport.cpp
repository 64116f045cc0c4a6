/*
 * Builds the printed listing sheets in three kinds. Internal and client sheets are portrait pages
 * under the agency's standard header: a detail band of captioned boxes laid out by SheetLayout,
 * then photos, and for internal sheets one band per description and the notes. The window kind is
 * a landscape poster, one listing per page, its main fields in the page header. The report's
 * record callback stores the listing's index in m_current, and every band's print callbacks read
 * that listing through current(). The layouts are kept as unique_ptr in m_layouts, so references
 * captured by those callbacks stay valid while the vector grows.
 */
#include "outbound/sheets/ListingSheetReport.h"

#include "desk/common/AgencyLetterhead.h"
#include "outbound/sheets/SheetTexts.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportLine.h"
#include "platform/report/ReportPicture.h"
#include "platform/report/ReportUnits.h"

#include <QImageReader>

namespace outbound::sheets {

namespace {

using platform::report::ReportBand;
using platform::report::reportFont;
using platform::report::ReportLabel;
using platform::report::ReportLine;
using platform::report::ReportPicture;
using Footer = desk::common::AgencyLetterhead::Footer;

// Right-aligned and vertically centred, for amounts.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Each factory captures the column name as a QString by value, so the returned function no longer
// depends on the char pointer it was built from.
SheetValue amount(const char *column)
{
    return [c = QString::fromLatin1(column)](const SheetRecord &r) {
        return SheetTexts::amount(r, c);
    };
}

SheetValue area(const char *column)
{
    return
        [c = QString::fromLatin1(column)](const SheetRecord &r) { return SheetTexts::area(r, c); };
}

SheetValue number(const char *column)
{
    return [c = QString::fromLatin1(column)](const SheetRecord &r) {
        return SheetTexts::number(r, c);
    };
}

SheetValue moment(const char *column)
{
    return [c = QString::fromLatin1(column)](const SheetRecord &r) {
        return SheetTexts::moment(r.moment(c));
    };
}

// Only an exact "S" counts; "N", an empty text or "s" all give false.
SheetTest flagIsYes(const char *column)
{
    return [c = QString::fromLatin1(column)](const SheetRecord &r) {
        return r.text(c) == QLatin1String("S");
    };
}

// Captions are decoded as UTF-8 because some carry accented letters, such as "Priorità" and "unità
// Immob.".
SheetCell cell(const char *caption, SheetValue value, double weight = 1.0)
{
    SheetCell c;
    c.caption = QString::fromUtf8(caption);
    c.value = std::move(value);
    c.weight = weight;
    return c;
}

// A plain text cell: the column's text as SheetLayout::column gives it.
SheetCell text(const char *caption, const char *column, double weight = 1.0)
{
    return cell(caption, SheetLayout::column(column), weight);
}

} // namespace

QString ListingSheetReport::title(Kind kind)
{
    switch (kind) {
    case Kind::Internal:
        return QStringLiteral("Scheda Annunci per Uso Interno");
    case Kind::Client:
        return QStringLiteral("Scheda Annunci per Cliente");
    case Kind::Window:
        return QStringLiteral("Scheda Annuncio per Vetrina");
    }
    // Reached only by a value outside the three kinds, which gets an empty title.
    return {};
}

ListingSheetReport::ListingSheetReport(Kind kind, QList<SheetRecord> listings,
                                       const desk::common::AgencyLetterhead &letterhead)
    : m_kind(kind), m_listings(std::move(listings)),
      m_report(std::make_unique<platform::report::Report>(
          title(kind), kind == Kind::Window ? QPageLayout::Landscape : QPageLayout::Portrait))
{
    if (kind == Kind::Window) {
        addWindowSheet(letterhead);
    } else {
        letterhead.addStandardHeader(*m_report, true);
        if (kind == Kind::Internal) {
            addInternalDetail();
            addDescriptionBand(QStringLiteral("Descrizione per Vetrina"), "DESCRIZIONE_VETRINA");
            addDescriptionBand(QStringLiteral("Descrizione in Inglese"), "DESCRIZIONE_ING");
            addDescriptionBand(QStringLiteral("Descrizione in Francese"), "DESCRIZIONE_FRA");
            addDescriptionBand(QStringLiteral("Descrizione in Tedesco"), "DESCRIZIONE_TED");
            addDescriptionBand(QStringLiteral("Descrizione in Spagnolo"), "DESCRIZIONE_SPA");
            addDescriptionBand(QStringLiteral("Note"), "NOTE");
            // Internal sheets take one line of five photos, client sheets two lines, up to ten.
            addPhotoBand(1);
        } else {
            addClientDetail();
            addPhotoBand(2);
        }
    }
    // Every kind, the poster included, ends each page with the full standard footer.
    letterhead.addStandardFooter(*m_report, Footer::Full);
    // The callback only records the index; the bands' print callbacks read it through current()
    // while that listing prints.
    m_report->setRecords(int(m_listings.size()), [this](int record) { m_current = record; });
}

void ListingSheetReport::addFlagRows(ReportBand &band, double y, bool internal)
{
    std::vector<SheetCell> flags{text("Soggiorno", "SOGGIORNO"),
                                 text("Studio", "STUDIO"),
                                 text("Ripostiglio", "RIPOSTIGLIO"),
                                 text("Taverna", "TAVERNA"),
                                 text("Soffitta", "SOFFITTA"),
                                 text("Soppalco", "SOPPALCO"),
                                 text("Balcone", "BALCONE"),
                                 text("Terrazzo", "TERRAZZO"),
                                 text("Mansarda", "MANSARDA"),
                                 text("Cantina", "CANTINA"),
                                 text("Ascensore", "ASCENSORE"),
                                 text(internal ? "Condizion." : "Condizionatore", "CONDIZIONATORE"),
                                 text("Arredato", "ARREDATO"),
                                 text("Nuova Costruzione", "NCOSTRUZIONESN")};
    if (internal) {
        flags.push_back(text("Indirizzo Visibile", "INDIRIZZO_VISIBILE"));
        flags.push_back(text("Mappa", "MAPPA"));
    }
    // Two lines of boxes: sixteen captions do not fit one line of the page.
    const std::size_t half = (flags.size() + 1) / 2;
    const double width = m_report->printableWidth();
    // The layout of the detail band that calls this, pushed last by addInternalDetail or
    // addClientDetail.
    SheetLayout &layout = *m_layouts.back();
    layout.addRow(band, y, width, {flags.begin(), flags.begin() + long(half)});
    std::vector<SheetCell> second(flags.begin() + long(half), flags.end());
    while (second.size() < half)
        second.push_back(cell("", {})); // keeps the boxes as wide as the first line's
    // Placed one row height below the first line; the caller advances y by both rows itself.
    layout.addRow(band, y + SheetLayout::kRowHeight, width, second);
}

void ListingSheetReport::addInternalDetail()
{
    const double width = m_report->printableWidth();
    ReportBand &band = m_report->addRecordBand(0);
    m_layouts.push_back(std::make_unique<SheetLayout>());
    SheetLayout &l = *m_layouts.back();
    // A rule across the top separates one listing's sheet from the previous one.
    band.add<ReportLine>(QRectF(0, 1, width, 0));
    double y = 5;
    // Weight 2 makes the box twice as wide as a weight-1 neighbour on the same row.
    SheetCell reference = text("Riferimento", "RIFERIMENTO", 2);
    reference.bold = true;
    y = l.addRow(band, y, width,
                 {reference, cell("Data Inserimento", moment("DATA_INSERIMENTO")),
                  cell("Data Ultima Modifica", moment("DATA_AGGIORNAMENTO"))});
    // A box without caption showing the listing's state from ELIMINATO.
    SheetCell status = cell("", [](const SheetRecord &r) {
        return SheetTexts::status(r.text(QStringLiteral("ELIMINATO")));
    });
    status.bold = true;
    y = l.addRow(band, y, width,
                 {text("Tipologia Annuncio", "TIPOLOGIA_ANNUNCIO"),
                  text("Tipologia Immobile", "TIPOLOGIA_IMMOBILE"),
                  cell("Priorità",
                       [](const SheetRecord &r) {
                           // A null priority shows nothing instead of the text for 0.
                           return r.isNull(QStringLiteral("PRIORITA"))
                                      ? QString()
                                      : SheetTexts::priority(
                                            int(r.number(QStringLiteral("PRIORITA"))));
                       }),
                  status});
    y = l.addRow(band, y, width,
                 {text("Comune", "COMUNE", 2), text("Indirizzo", "INDIRIZZO", 2),
                  text("Località", "LOCALITA", 2), text("CAP", "CAP_ANNUNCIO")});
    y = l.addRow(band, y, width,
                 {text("Cliente", "CLIENTE", 2), text("Cliente Telefono 1", "CLITEL1"),
                  text("Cliente Telefono 2", "CLITEL2"), text("Cliente Telefono 3", "CLITEL3")});
    y = l.addRow(band, y, width, {text("Luogo per Appuntamenti", "LUOGO_X_APPUNTAMENTO")});
    SheetCell price = cell("Prezzo", amount("PREZZO"));
    price.alignment = kRight;
    y = l.addRow(
        band, y, width,
        {price, text("Note Prezzo", "NOTE_PREZZO", 3), text("Prezzo Visibile", "PREZZO_VISIBILE")});
    addDetailEnd(band, l, y, true);
}

void ListingSheetReport::addClientDetail()
{
    const double width = m_report->printableWidth();
    ReportBand &band = m_report->addRecordBand(0);
    m_layouts.push_back(std::make_unique<SheetLayout>());
    SheetLayout &l = *m_layouts.back();
    band.add<ReportLine>(QRectF(0, 1, width, 0));
    double y = 5;
    SheetCell reference = text("Riferimento", "RIFERIMENTO");
    reference.bold = true;
    // Two empty cells keep the reference to a third of the line instead of the whole width.
    y = l.addRow(band, y, width, {reference, cell("", {}), cell("", {})});
    y = l.addRow(band, y, width,
                 {text("Tipologia Annuncio", "TIPOLOGIA_ANNUNCIO"),
                  text("Tipologia Immobile", "TIPOLOGIA_IMMOBILE")});
    SheetCell address = text("Indirizzo", "INDIRIZZO", 2);
    // The address shows only when INDIRIZZO_VISIBILE is exactly "S".
    address.visible = flagIsYes("INDIRIZZO_VISIBILE");
    y = l.addRow(band, y, width,
                 {text("Comune", "COMUNE", 2), address, text("Località", "LOCALITA", 2),
                  text("CAP", "CAP_ANNUNCIO")});
    y = l.addRow(band, y, width, {text("Luogo per Appuntamenti", "LUOGO_X_APPUNTAMENTO")});
    SheetCell price = cell("Prezzo", amount("PREZZO"));
    price.alignment = kRight;
    // Price and its notes hide together unless PREZZO_VISIBILE is exactly "S"; the poster instead
    // hides the price only for an exact "N".
    price.visible = flagIsYes("PREZZO_VISIBILE");
    SheetCell priceNotes = text("Note Prezzo", "NOTE_PREZZO", 3);
    priceNotes.visible = flagIsYes("PREZZO_VISIBILE");
    y = l.addRow(band, y, width, {price, priceNotes});
    addDetailEnd(band, l, y, false);
}

void ListingSheetReport::addDetailEnd(ReportBand &band, SheetLayout &l, double y, bool internal)
{
    const double width = m_report->printableWidth();
    y = l.addRow(band, y, width,
                 {cell("Superf. MQ", area("MQ")), cell("Nr. Locali", number("NR_LOCALI")),
                  cell("Nr. Servizi Tot", number("NR_SERVIZI")),
                  cell("Nr. Serv. Finestr.", number("NR_SERVIZI_FINESTR")),
                  cell("Nr. Camere Tot", number("NR_CAMERE")),
                  cell("Nr. Cam. Doppie", number("NR_CAMERE_DOPPIE")),
                  text("Note su Locali", "NOTE_LOCALI", 2)});
    y = l.addRow(band, y, width,
                 {text("Piano", "PIANO"), cell("Tot. Piani", number("TOTALE_PIANI")),
                  text("Box / Posto Auto", "BOX_AUTO"), cell("Mq. Box", area("MQ_BOX")),
                  text("Giardino", "GIARDINO"), cell("Mq. Giardino", area("MQ_GIARDINO"))});
    SheetCell fees = cell("Spese Cond. Mensili", amount("SPESE_COND_MENSILI"));
    fees.alignment = kRight;
    y = l.addRow(band, y, width,
                 {text("Cucina", "CUCINA"), text("Riscaldamento", "RISCALDAMENTO"),
                  text("Disponibilità", "DISPONIBILITA"), text("Condizioni", "CONDIZIONI"),
                  cell("unità Immob.", number("UNITA_IMMOBILIARE")), fees});
    addFlagRows(band, y, internal);
    // addFlagRows returns no position, so the two flag lines are added to y here.
    y += 2 * SheetLayout::kRowHeight;
    l.addText(band, y, width, QStringLiteral("Descrizione"), SheetLayout::column("DESCRIZIONE"));
    // Values are filled just before each print, from the listing then current; l stays valid
    // inside m_layouts.
    band.setBeforePrint([this, &l](ReportBand &) { l.fill(current()); });
}

void ListingSheetReport::addDescriptionBand(const QString &caption, const char *column)
{
    ReportBand &band = m_report->addRecordBand(0);
    m_layouts.push_back(std::make_unique<SheetLayout>());
    SheetLayout &l = *m_layouts.back();
    l.addText(band, 2, m_report->printableWidth(), caption, SheetLayout::column(column));
    const QString name = QLatin1String(column);
    // A description band prints only for a listing whose column has text.
    band.setPrintWhen([this, name] { return !current().text(name).isEmpty(); });
    band.setBeforePrint([this, &l](ReportBand &) { l.fill(current()); });
}

void ListingSheetReport::fillPhotos(const std::vector<ReportPicture *> &boxes) const
{
    // Cleared first, so a listing with fewer photos shows no picture left from the one before.
    for (ReportPicture *box : boxes)
        box->clear();
    std::size_t next = 0;
    for (const QString &path : current().photos) {
        // Photos beyond the boxes are ignored: five for an internal sheet, ten for a client sheet,
        // two on the poster.
        if (next == boxes.size())
            break;
        QImageReader reader(path);
        // Applies the orientation the image file records, so a photo taken sideways prints
        // upright.
        reader.setAutoTransform(true);
        const QImage photo = reader.read();
        // A file that is no readable picture is skipped like a missing one.
        if (!photo.isNull())
            boxes[next++]->setPicture(photo);
    }
}

void ListingSheetReport::addPhotoBand(int rows)
{
    const double width = m_report->printableWidth();
    constexpr double kWidth = 115.0;
    constexpr double kHeight = 85.0;
    // Five boxes across the width with four equal gaps: a width of 700 gives (700 − 575) / 4 =
    // 31.25.
    const double gap = (width - 5 * kWidth) / 4.0;
    ReportBand &band = m_report->addRecordBand(rows * (kHeight + 6) + 2);
    std::vector<ReportPicture *> boxes;
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < 5; ++i)
            boxes.push_back(band.add<ReportPicture>(
                QRectF(i * (kWidth + gap), 4 + row * (kHeight + 6), kWidth, kHeight)));
    }
    // The band prints for a listing with photo rows, even when none of their files is there.
    band.setPrintWhen(
        [this] { return current().values.value(QStringLiteral("HAS_PHOTO_ROWS")).toBool(); });
    band.setBeforePrint([this, boxes](ReportBand &) { fillPhotos(boxes); });
}

void ListingSheetReport::addWindowSheet(const desk::common::AgencyLetterhead &letterhead)
{
    const double width = m_report->printableWidth();
    // One poster per page; the page header below shows the listing of that page.
    m_report->setPageBreakBetweenRecords(true);

    ReportBand &header = m_report->pageHeader();
    header.setHeight(168);
    auto *name =
        header.add<ReportLabel>(QRectF(0, 2, width - 230, 20), QString(), reportFont(12, true));
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *logo = header.add<ReportPicture>(QRectF(width - 213, 1, 213, 160));
    auto *listingType =
        header.add<ReportLabel>(QRectF(230, 56, width - 460, 32), QString(), reportFont(20, true));
    listingType->setAlignment(Qt::AlignCenter);
    auto *rooms =
        header.add<ReportLabel>(QRectF(230, 90, width - 460, 26), QString(), reportFont(16, true));
    rooms->setAlignment(Qt::AlignCenter);
    for (ReportLabel *field : {name, listingType, rooms})
        field->setShrinkToFit(true);
    header.add<ReportLabel>(QRectF(0, 132, 40, 26), QStringLiteral("Rif."), reportFont(12, true));
    auto *reference =
        header.add<ReportLabel>(QRectF(42, 130, 400, 28), QString(), reportFont(16, true));
    reference->setShrinkToFit(true);
    header.add<ReportLine>(QRectF(0, 166, width, 0));
    header.setBeforePrint(
        [this, letterhead, name, logo, listingType, rooms, reference](ReportBand &band) {
            letterhead.fillHeader(band, *name, *logo, false);
            // A report with no listings still prints its header with empty fields, from an empty
            // record.
            const bool any = !m_listings.isEmpty();
            const SheetRecord empty;
            const SheetRecord &r = any ? current() : empty;
            listingType->setText(r.text(QStringLiteral("TIPOLOGIA_ANNUNCIO")));
            // Shown only when there is a listing; the line combines the property type with the
            // room count.
            rooms->setText(any ? SheetTexts::roomsLine(r.text(QStringLiteral("TIPOLOGIA_IMMOBILE")),
                                                       r.number(QStringLiteral("NR_LOCALI")))
                               : QString());
            reference->setText(r.text(QStringLiteral("RIFERIMENTO")));
        });

    ReportBand &detail = m_report->addRecordBand(340);
    auto *price = detail.add<ReportLabel>(QRectF(0, 4, 300, 28), QString(), reportFont(16, true));
    auto *town =
        detail.add<ReportLabel>(QRectF(310, 4, width - 310, 28), QString(), reportFont(16, true));
    town->setAlignment(Qt::AlignCenter);
    price->setShrinkToFit(true);
    town->setShrinkToFit(true);
    // Centres two 360-wide photos 20 apart: a width of 1000 gives left = (1000 − 740) / 2 = 130,
    // the second starting at 510.
    const double left = (width - 2 * 360 - 20) / 2;
    std::vector<ReportPicture *> boxes{detail.add<ReportPicture>(QRectF(left, 40, 360, 270)),
                                       detail.add<ReportPicture>(QRectF(left + 380, 40, 360, 270))};
    auto *description =
        detail.add<ReportLabel>(QRectF(0, 318, width, 20), QString(), reportFont(12, true));
    // The description box grows downward with its text instead of cutting it at 20.
    description->setGrows(true);
    description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    detail.setBeforePrint([this, price, town, boxes, description](ReportBand &) {
        const SheetRecord &r = current();
        // A price the agency keeps off the listing stays off its poster as well.
        const bool priceShown = r.text(QStringLiteral("PREZZO_VISIBILE")) != QLatin1String("N");
        const QString amountText = SheetTexts::amount(r, QStringLiteral("PREZZO"));
        // "€ " is added only to an amount that has text, so a hidden or missing price leaves the
        // box empty.
        price->setText(priceShown && !amountText.isEmpty() ? QStringLiteral("€ ") + amountText
                                                           : QString());
        town->setText(SheetTexts::townLine(r.text(QStringLiteral("COMUNE")),
                                           r.text(QStringLiteral("LOCALITA"))));
        // The first two readable photos of the listing fill the two boxes.
        fillPhotos(boxes);
        description->setText(r.text(QStringLiteral("DESCRIZIONE_VETRINA")));
    });
}

} // namespace outbound::sheets
