#pragma once

#include "desk/common/ChildForm.h"

#include <QDate>

#include <functional>

class QCheckBox;
class QDateEdit;
class QTimeEdit;

namespace desk::agenda {

struct AppointmentPeriod;

// "Elenco Appuntamenti": prints the appointments that start in a chosen period, directly or
// from the preset buttons, with the listing's and the request's details when ticked. Opened
// by "Stampe → Elenco Appuntamenti" for today and by the agenda's print button for its day,
// each followed by setPrintDay(). The two ticks are kept with the form's placement.
class TFormStampaAppuntamenti : public desk::common::ChildForm {
    Q_OBJECT

public:
    // today: the calendar the presets count from (the system's date when empty).
    explicit TFormStampaAppuntamenti(std::function<QDate()> today = {}, QWidget *parent = nullptr);

    // The size the form opens with.
    QSize sizeHint() const override { return {460, 340}; }

    // SetPrintDay: the day from 08:00 to 20:00.
    void setPrintDay(const QDate &day);
    // The preset button with this tag (0 "Oggi" ... 6 "Tutta la Settimana"): fills the four
    // fields, prints nothing.
    void applyPreset(int tag);

    // The moments the fields give: the date's day plus the time of day.
    QDateTime printStart() const;
    QDateTime printEnd() const;

    // "Conferma": reads the appointments and shows the report's preview.
    void confirm();

protected:
    void saveProperties(desk::common::FormStorage &storage) override;
    void restoreProperties(desk::common::FormStorage &storage) override;

private:
    void setPeriod(const AppointmentPeriod &period);

    std::function<QDate()> m_today;
    QDateEdit *m_startDate = nullptr;
    QTimeEdit *m_startTime = nullptr;
    QDateEdit *m_endDate = nullptr;
    QTimeEdit *m_endTime = nullptr;
    QCheckBox *m_listingInfo = nullptr;
    QCheckBox *m_requestInfo = nullptr;
};

} // namespace desk::agenda
