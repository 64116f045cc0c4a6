#pragma once

#include "outbound/sheets/SheetLayout.h"
#include "outbound/sheets/SheetRecord.h"
#include "platform/report/Report.h"

#include <QList>

#include <memory>

namespace desk::common {
class AgencyLetterhead;
}

namespace platform::report {
class ReportPicture;
}

namespace outbound::sheets {

// The three listing sheets, each over the listings read for it:
//  1 "Scheda Annunci per Uso Interno": A4 portrait, every stored detail with the owner, the
//    other descriptions and the notes, five photos;
//  2 "Scheda Annunci per Cliente": A4 portrait, what a buyer or tenant may see (the address
//    and the price only when marked visible), ten photos;
//  3 "Scheda Annuncio per Vetrina": A4 landscape, one poster per listing with two photos.
// The portrait sheets carry the letterhead fitted to the logo, the poster its own header.
class ListingSheetReport {
public:
    enum class Kind { Internal = 1, Client = 2, Window = 3 };

    ListingSheetReport(Kind kind, QList<SheetRecord> listings,
                       const desk::common::AgencyLetterhead &letterhead);
    ListingSheetReport(const ListingSheetReport &) = delete;
    ListingSheetReport &operator=(const ListingSheetReport &) = delete;

    platform::report::Report &report() { return *m_report; }
    static QString title(Kind kind);

private:
    const SheetRecord &current() const { return m_listings.at(m_current); }
    void addInternalDetail();
    void addClientDetail();
    // The rows the two portrait sheets share: rooms, floors and parking, kitchen and fees,
    // the yes/no boxes and the description; then the band's filling.
    void addDetailEnd(platform::report::ReportBand &band, SheetLayout &layout, double y,
                      bool internal);
    void addDescriptionBand(const QString &caption, const char *column);
    void addPhotoBand(int rows);
    void addWindowSheet(const desk::common::AgencyLetterhead &letterhead);
    void addFlagRows(platform::report::ReportBand &band, double y, bool internal);
    void fillPhotos(const std::vector<platform::report::ReportPicture *> &boxes) const;

    Kind m_kind;
    QList<SheetRecord> m_listings;
    int m_current = 0;
    std::unique_ptr<platform::report::Report> m_report;
    std::vector<std::unique_ptr<SheetLayout>> m_layouts;
};

} // namespace outbound::sheets
