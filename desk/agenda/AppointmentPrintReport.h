#pragma once

#include "desk/agenda/AppointmentRow.h"
#include "platform/report/Report.h"

#include <QList>

namespace desk::common {
class AgencyLetterhead;
}

namespace desk::agenda {

// The appointment print "Elenco Appuntamenti": A4 portrait, the letterhead fitted to the logo
// with its short footer; for each appointment its day, times and description, then the
// listing's details (when it has a listing and `listingInfo` is asked for) and the request's
// client (likewise). The rows are held by the report for its runs.
class AppointmentPrintReport {
public:
    AppointmentPrintReport(QList<AppointmentRow> rows,
                           const desk::common::AgencyLetterhead &letterhead, bool listingInfo,
                           bool requestInfo);
    AppointmentPrintReport(const AppointmentPrintReport &) = delete;
    AppointmentPrintReport &operator=(const AppointmentPrintReport &) = delete;

    platform::report::Report &report() { return m_report; }

private:
    const AppointmentRow &current() const { return m_rows.at(m_current); }
    void addDetail();
    void addListingInfo(bool wanted);
    void addRequestInfo(bool wanted);

    QList<AppointmentRow> m_rows;
    int m_current = 0;
    platform::report::Report m_report;
};

} // namespace desk::agenda
