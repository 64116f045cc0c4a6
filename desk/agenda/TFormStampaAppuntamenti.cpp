/*
 * Builds the appointment-print form: a start and an end date-and-time, seven preset buttons that
 * refill them, two ticks for the listing and request details, and Conferma/Annulla. Every change
 * of period goes through setPeriod, which takes an AppointmentPeriod from AppointmentPeriod::day
 * or ::preset, counted from the m_today function, and writes its start and end into the four
 * fields. confirm() reads the fields back through printStart and printEnd, loads the appointments
 * starting between them and hands them, with the agency letterhead and the two ticks, to the
 * report preview. The ticks are written to and read from the form's storage under two fixed keys.
 */
#include "desk/agenda/TFormStampaAppuntamenti.h"

#include "desk/agenda/AppointmentPeriod.h"
#include "desk/agenda/AppointmentPrintReport.h"
#include "desk/agenda/AppointmentStore.h"
#include "desk/common/AgencyLetterhead.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "platform/report/ReportPreview.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace desk::agenda {

namespace {

using desk::common::guarded;

// Keys shared by saveProperties and restoreProperties, so both touch the same stored entries.
const QString kListingInfo = QStringLiteral("CheckBoxInfoAnnunci.Checked");
const QString kRequestInfo = QStringLiteral("CheckBoxInfoRichieste.Checked");

// A date field shown as day/month/year with a calendar popup; name becomes its object name.
QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

// Hours and minutes only, so the seconds of the period cannot be edited here.
QTimeEdit *timeEdit(QWidget *parent, const char *name)
{
    auto *edit = new QTimeEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

} // namespace

// m_today falls back to the system date when the caller gives an empty function, so every later
// m_today() call has a target.
TFormStampaAppuntamenti::TFormStampaAppuntamenti(std::function<QDate()> today, QWidget *parent)
    : ChildForm(QStringLiteral("FormStampaAppuntamenti"), Placement::SizeAndPosition, {}, parent),
      m_today(today ? std::move(today) : [] { return QDate::currentDate(); })
{
    setWindowTitle(QStringLiteral("Elenco Appuntamenti"));
    setMinimumSize(420, 320);
    // Opens at this class's sizeHint, 460 by 340, above the 420 by 320 minimum.
    resize(sizeHint());

    auto *fields = new QGridLayout;
    m_startDate = dateEdit(this, "DateEditInizio");
    m_startTime = timeEdit(this, "TimeEditInizio");
    m_endDate = dateEdit(this, "DateEditFine");
    m_endTime = timeEdit(this, "TimeEditFine");
    auto *startLabel = new QLabel(QStringLiteral("Data e Ora &Inizio:"), this);
    // The & in each caption makes its letter a shortcut that moves the focus to the date field of
    // that row.
    startLabel->setBuddy(m_startDate);
    auto *endLabel = new QLabel(QStringLiteral("Data e Ora &Fine:"), this);
    endLabel->setBuddy(m_endDate);
    fields->addWidget(startLabel, 0, 0);
    fields->addWidget(m_startDate, 0, 1);
    fields->addWidget(m_startTime, 0, 2);
    fields->addWidget(endLabel, 1, 0);
    fields->addWidget(m_endDate, 1, 1);
    fields->addWidget(m_endTime, 1, 2);

    auto *presets = new QGroupBox(QStringLiteral("Date Predefinite"), this);
    presets->setObjectName(QStringLiteral("GroupBoxDatePredefinite"));
    auto *presetGrid = new QGridLayout(presets);
    const struct {
        const char *name;
        const char *caption;
    } buttons[] = {
        {"ButtonOggi", "Oggi"},
        {"ButtonStamattina", "Stamattina"},
        {"ButtonOggiPomeriggio", "Oggi Pomeriggio"},
        {"ButtonDomani", "Domani"},
        {"ButtonDomaniMattina", "Domani Mattina"},
        {"ButtonDomaniPomeriggio", "Domani Pomeriggio"},
        {"ButtonTuttaLaSettimana", "Tutta la Settimana"},
    };
    // The tag is both the index into buttons and the value applyPreset hands to
    // AppointmentPeriod::preset; tags 0 to 5 fill two rows of three (tag 4 goes to row 1, column
    // 1), and tag 6 spans the whole third row.
    for (int tag = 0; tag < 7; ++tag) {
        auto *button = new QPushButton(QString::fromUtf8(buttons[tag].caption), presets);
        button->setObjectName(QLatin1String(buttons[tag].name));
        button->setProperty("tag", tag);
        connect(button, &QPushButton::clicked, this, guarded([this, tag] { applyPreset(tag); }));
        if (tag == 6)
            presetGrid->addWidget(button, 2, 0, 1, 3);
        else
            presetGrid->addWidget(button, tag / 3, tag % 3);
    }

    m_listingInfo = new QCheckBox(QStringLiteral("Stampa Info Annunci (se applicabile)"), this);
    m_listingInfo->setObjectName(QStringLiteral("CheckBoxInfoAnnunci"));
    // Both ticks start checked, the same default restoreProperties uses when nothing is stored.
    m_listingInfo->setChecked(true);
    m_requestInfo = new QCheckBox(QStringLiteral("Stampa Info Richieste (se applicabile)"), this);
    m_requestInfo->setObjectName(QStringLiteral("CheckBoxInfoRichieste"));
    m_requestInfo->setChecked(true);

    auto *confirmButton = new QPushButton(QStringLiteral("Conferma"), this);
    confirmButton->setObjectName(QStringLiteral("ButtonConferma"));
    confirmButton->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    cancelButton->setObjectName(QStringLiteral("ButtonAnnulla"));
    connect(confirmButton, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    // Annulla only closes; nothing is read or printed unless Conferma runs confirm().
    connect(cancelButton, &QPushButton::clicked, this, [this] { close(); });
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(confirmButton);
    buttonRow->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(presets);
    layout->addWidget(m_listingInfo);
    layout->addWidget(m_requestInfo);
    layout->addStretch();
    layout->addLayout(buttonRow);

    // The form opens on today's period, exactly as setPrintDay(today) would set it.
    setPeriod(AppointmentPeriod::day(m_today()));
}

void TFormStampaAppuntamenti::setPeriod(const AppointmentPeriod &period)
{
    // An invalid period leaves all four fields as they were.
    if (!period.isValid())
        return;
    m_startDate->setDate(period.start.date());
    m_startTime->setTime(period.start.time());
    m_endDate->setDate(period.end.date());
    m_endTime->setTime(period.end.time());
}

void TFormStampaAppuntamenti::setPrintDay(const QDate &day)
{
    setPeriod(AppointmentPeriod::day(day));
}

void TFormStampaAppuntamenti::applyPreset(int tag)
{
    setPeriod(AppointmentPeriod::preset(tag, m_today()));
}

QDateTime TFormStampaAppuntamenti::printStart() const
{
    // The date field's day at the time field's time: a start date with 08:00 gives that day at
    // 08:00.
    return QDateTime(m_startDate->date(), m_startTime->time());
}

QDateTime TFormStampaAppuntamenti::printEnd() const
{
    return QDateTime(m_endDate->date(), m_endTime->time());
}

void TFormStampaAppuntamenti::confirm()
{
    auto &database = desk::common::mainWindowServices().database();
    // An end before the start finds nothing: the report then has its letterhead only.
    AppointmentPrintReport print(
        AppointmentStore::startingBetween(database, printStart(), printEnd()),
        desk::common::AgencyLetterhead::read(database,
                                             desk::common::AgencyLetterhead::Footer::Short),
        m_listingInfo->isChecked(), m_requestInfo->isChecked());
    // The report is handed to the preview with this form as its parent widget.
    platform::report::ReportPreview::exec(print.report(), this);
}

void TFormStampaAppuntamenti::saveProperties(desk::common::FormStorage &storage)
{
    storage.setValue(kListingInfo, m_listingInfo->isChecked());
    storage.setValue(kRequestInfo, m_requestInfo->isChecked());
}

void TFormStampaAppuntamenti::restoreProperties(desk::common::FormStorage &storage)
{
    // A key that was never stored reads as true, so the first opening has both ticks on.
    m_listingInfo->setChecked(storage.value(kListingInfo, true).toBool());
    m_requestInfo->setChecked(storage.value(kRequestInfo, true).toBool());
}

} // namespace desk::agenda
