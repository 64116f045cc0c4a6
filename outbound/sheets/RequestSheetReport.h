#pragma once

#include "outbound/sheets/SheetRecord.h"
#include "platform/report/Report.h"

#include <QList>

namespace desk::common {
class AgencyLetterhead;
}

namespace outbound::sheets {

// The request sheet "Scheda Richiesta": A4 portrait with the letterhead fitted to the logo;
// for each request the client, the ranges asked for ("#,###": 0 prints nothing) with the wanted
// features, notes and source, then the towns, listing types and property types (plural
// names) when the request has them.
class RequestSheetReport {
public:
    RequestSheetReport(QList<SheetRecord> requests,
                       const desk::common::AgencyLetterhead &letterhead);
    RequestSheetReport(const RequestSheetReport &) = delete;
    RequestSheetReport &operator=(const RequestSheetReport &) = delete;

    platform::report::Report &report() { return m_report; }

private:
    const SheetRecord &current() const { return m_requests.at(m_current); }
    void addClient();
    void addRanges();
    void addList(const QString &caption, QStringList SheetRecord::*list);

    QList<SheetRecord> m_requests;
    int m_current = 0;
    platform::report::Report m_report;
};

} // namespace outbound::sheets
