#pragma once

#include "desk/agenda/AppointmentRow.h"
#include "platform/report/Report.h"

#include <QList>

namespace desk::common {
class AgencyLetterhead;
}

namespace desk::agenda {

// The appointment list's report "Elenco Appuntamenti": A4 landscape; the header (not fitted)
// with the agency's name and logo, "Elenco Appuntamenti per " and the list's title, and the
// column captions between two rules; one bordered row per appointment; a rule and the full
// footer. The client columns print the names as stored, without phones.
class AppointmentListReport {
public:
    AppointmentListReport(QList<AppointmentRow> rows, const QString &title,
                          const desk::common::AgencyLetterhead &letterhead);
    AppointmentListReport(const AppointmentListReport &) = delete;
    AppointmentListReport &operator=(const AppointmentListReport &) = delete;

    platform::report::Report &report() { return m_report; }

private:
    void addHeader(const QString &title, const desk::common::AgencyLetterhead &letterhead);
    void addDetail();
    void addFooter(const desk::common::AgencyLetterhead &letterhead);

    QList<AppointmentRow> m_rows;
    int m_current = 0;
    platform::report::Report m_report;
};

} // namespace desk::agenda
