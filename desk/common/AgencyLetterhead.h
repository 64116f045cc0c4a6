#pragma once

#include "desk/common/AgencyRecord.h"

#include <QImage>
#include <QString>

namespace platform::report {
class Report;
class ReportBand;
class ReportLabel;
class ReportPicture;
} // namespace platform::report

namespace desk::common {

// The agency's letterhead on every page of a printed report: its name and, when the logo file
// can be read, its logo at the top; its data in the footer, in two lines (name, address, town,
// VAT number; phones, web site, e-mail) or, on the appointment print, one short line without
// phones and web site. A letterhead is made for one run of a report: the options row is read
// and the logo file loaded then, so changes saved meanwhile appear at the next run.
class AgencyLetterhead {
public:
    enum class Footer { Full, Short };

    // Loads the logo named by the record. A path that is empty, names no file or names a file
    // that is no readable picture gives no logo: the report prints without it.
    explicit AgencyLetterhead(const AgencyRecord &record);
    static AgencyLetterhead read(platform::db::Database &database, Footer footer);

    const AgencyRecord &record() const { return m_record; }
    const QImage &logo() const { return m_logo; }
    bool hasLogo() const { return !m_logo.isNull(); }

    // --- the texts ---
    QString footerLine1() const;
    QString footerLine2() const;
    QString shortFooter() const;
    // The footer label's text: the two lines, or the short line.
    QString footerText(Footer footer) const;

    // --- filling the bands, on every page ---
    // Name label and logo box; with `fitToLogo` the band is 50 high with the name at 18
    // when there is a logo, else 20 with the name at 2.
    void fillHeader(platform::report::ReportBand &band, platform::report::ReportLabel &name,
                    platform::report::ReportPicture &logo, bool fitToLogo) const;
    void fillFooter(platform::report::ReportLabel &label, Footer footer) const;

    // --- the usual bands ---
    // The header of the sheets and the appointment print: 50 high and underlined, the name
    // (bold, 10 points) centred over the printable width at 18, the logo (66 by 49) at the
    // right end at 1.
    void addStandardHeader(platform::report::Report &report, bool fitToLogo) const;
    // The full footer: a bordered band of 30 with the two lines centred, growing with them;
    // the short footer: a band of 18 without border, its line 17 high.
    void addStandardFooter(platform::report::Report &report, Footer footer) const;

    static constexpr double kHeaderHeight = 50.0;
    static constexpr double kHeaderHeightWithoutLogo = 20.0;

private:
    AgencyRecord m_record;
    QImage m_logo;
};

} // namespace desk::common
