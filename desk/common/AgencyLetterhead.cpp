/*
 * Turns one agency record and its logo into the texts and page bands of a printed report. The
 * constructor reads the logo once; small helpers join the record's fields into footer lines; the
 * add methods put empty labels, a picture and a line on the bands and register before-print
 * callbacks that fill them on each page. Each callback holds its own copy of the letterhead, so
 * the bands do not depend on the letterhead that built them staying alive.
 */
#include "desk/common/AgencyLetterhead.h"

#include "platform/report/Report.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportLine.h"
#include "platform/report/ReportPicture.h"
#include "platform/report/ReportUnits.h"

#include <QFileInfo>
#include <QImageReader>

namespace desk::common {

namespace {

using platform::report::Report;
using platform::report::ReportBand;
using platform::report::ReportLabel;
using platform::report::ReportLine;
using platform::report::ReportPicture;

QImage loadLogo(const QString &path)
{
    // Checking the path first makes an empty or missing path a quiet null image; only a file that
    // exists but cannot be decoded logs a warning.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    // Applies the orientation stored in the picture, so a rotated photo prints upright.
    reader.setAutoTransform(true);
    const QImage logo = reader.read();
    if (logo.isNull())
        qWarning("Zelk: the agency logo %s cannot be read: %s", qUtf8Printable(path),
                 qUtf8Printable(reader.errorString()));
    return logo;
}

QString addressPart(const AgencyRecord &r)
{
    // Each part carries its own trailing " - ", so an empty field drops out without leaving a
    // doubled separator.
    return r.address.isEmpty() ? QString() : r.address + QStringLiteral(" - ");
}

QString townPart(const AgencyRecord &r)
{
    // Trimming removes the joining space when the postal code or the town is empty; "20100",
    // "Milano" and "MI" give "20100 Milano (MI) - ".
    QString part = (r.postalCode + u' ' + r.town).trimmed();
    if (!r.province.isEmpty())
        part += QStringLiteral(" (") + r.province + u')';
    if (!part.isEmpty())
        part += QStringLiteral(" - ");
    return part;
}

QString phonePart(const AgencyRecord &r)
{
    QString phones;
    // Joins the non-empty numbers with ", " in the order phone1, phone2, phone3, mobile; the
    // "Tel.: " prefix stays even when all four are empty.
    for (const QString *phone : {&r.phone1, &r.phone2, &r.phone3, &r.mobile}) {
        if (phone->isEmpty())
            continue;
        if (!phones.isEmpty())
            phones += QStringLiteral(", ");
        phones += *phone;
    }
    return QStringLiteral("Tel.: ") + phones;
}

QString webPart(const AgencyRecord &r)
{
    // The separator comes first here, because this part follows the phone part.
    return r.webSite.isEmpty() ? QString() : QStringLiteral(" - Web: ") + r.webSite;
}

QString mailPart(const AgencyRecord &r)
{
    return r.email.isEmpty() ? QString() : QStringLiteral(" - E-mail: ") + r.email;
}

// Top of the name label: below the logo's upper part when there is a logo, near the band's top
// when there is none.
constexpr double kNameTop = 18.0;
constexpr double kNameTopWithoutLogo = 2.0;
constexpr double kLogoWidth = 66.0;
constexpr double kLogoHeight = 49.0;

} // namespace

AgencyLetterhead::AgencyLetterhead(const AgencyRecord &record)
    : m_record(record), m_logo(loadLogo(record.logoPath))
{
}

AgencyLetterhead AgencyLetterhead::read(platform::db::Database &database, Footer footer)
{
    // The short footer reads only the short column set, so the phones and web site stay empty.
    return AgencyLetterhead(AgencyRecord::read(database, footer == Footer::Full
                                                             ? AgencyRecord::Columns::Full
                                                             : AgencyRecord::Columns::Short));
}

QString AgencyLetterhead::footerLine1() const
{
    // Example: "Casa", "Via Roma 1", town part "20100 Milano (MI) - " and VAT "123" give "Casa -
    // Via Roma 1 - 20100 Milano (MI) - P.Iva: 123".
    return m_record.name + QStringLiteral(" - ") + addressPart(m_record) + townPart(m_record) +
           QStringLiteral("P.Iva: ") + m_record.vatNumber;
}

QString AgencyLetterhead::footerLine2() const
{
    return phonePart(m_record) + webPart(m_record) + mailPart(m_record);
}

QString AgencyLetterhead::shortFooter() const
{
    return m_record.name + QStringLiteral(" - ") + addressPart(m_record) + townPart(m_record) +
           QStringLiteral("P.Iva: ") + m_record.vatNumber + mailPart(m_record);
}

QString AgencyLetterhead::footerText(Footer footer) const
{
    return footer == Footer::Full ? footerLine1() + u'\n' + footerLine2() : shortFooter();
}

void AgencyLetterhead::fillHeader(ReportBand &band, ReportLabel &name, ReportPicture &logo,
                                  bool fitToLogo) const
{
    name.setText(m_record.name);
    // A null image plus the hidden box leaves no picture when there is no logo.
    logo.setPicture(m_logo);
    logo.setVisible(hasLogo());
    if (fitToLogo) {
        // Without fitToLogo the band keeps the full height set by addStandardHeader, even when
        // there is no logo.
        band.setHeight(hasLogo() ? kHeaderHeight : kHeaderHeightWithoutLogo);
        name.setTop(hasLogo() ? kNameTop : kNameTopWithoutLogo);
    }
}

void AgencyLetterhead::fillFooter(ReportLabel &label, Footer footer) const
{
    label.setText(footerText(footer));
}

void AgencyLetterhead::addStandardHeader(Report &report, bool fitToLogo) const
{
    const double width = report.printableWidth();
    ReportBand &band = report.pageHeader();
    // Starts at the full height; the before-print callback may shrink it when fitToLogo is set and
    // there is no logo.
    band.setHeight(kHeaderHeight);
    auto *name = band.add<ReportLabel>(QRectF(0, kNameTop, width, 17), QString(),
                                       platform::report::reportFont(10, true));
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *logo = band.add<ReportPicture>(QRectF(width - kLogoWidth, 1, kLogoWidth, kLogoHeight));
    auto *underline = band.add<ReportLine>(QRectF(0, kHeaderHeight - 1, width, 0));
    // The underline is moved after fillHeader, because fillHeader may have changed the band's
    // height.
    band.setBeforePrint([letterhead = *this, name, logo, underline, fitToLogo](ReportBand &b) {
        letterhead.fillHeader(b, *name, *logo, fitToLogo);
        underline->setTop(b.height() - 1);
    });
}

void AgencyLetterhead::addStandardFooter(Report &report, Footer footer) const
{
    const double width = report.printableWidth();
    ReportBand &band = report.pageFooter();
    ReportLabel *label = nullptr;
    if (footer == Footer::Full) {
        band.setHeight(30);
        band.setBorder(true);
        label = band.add<ReportLabel>(QRectF(2, 2, width - 4, 26));
        // Only the full footer's label grows, so its two lines fit.
        label->setGrows(true);
    } else {
        band.setHeight(18);
        label = band.add<ReportLabel>(QRectF(0, 1, width, 17));
    }
    label->setAlignment(Qt::AlignCenter);
    // The footer text is set on each page from the copy of the letterhead held by the callback.
    band.setBeforePrint([letterhead = *this, label, footer](ReportBand &) {
        letterhead.fillFooter(*label, footer);
    });
}

} // namespace desk::common
