#include "desk/agenda/AppointmentReminder.h"

#include "desk/agenda/AppointmentStore.h"
#include "desk/agenda/AppointmentText.h"
#include "desk/agenda/TFormScadenzaAppuntamento.h"
#include "desk/common/ExceptionBoundary.h"
#include "platform/scheduler/ScheduleManager.h"

#include <QApplication>

#include <memory>

namespace desk::agenda {

using platform::scheduler::Appointment;

AppointmentReminder::AppointmentReminder(platform::db::Database &database,
                                         platform::scheduler::ScheduleManager &manager,
                                         QWidget *dialogOwner, Clock clock)
    : m_database(database), m_manager(manager), m_dialogOwner(dialogOwner),
      m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); }),
      m_keyboard(m_clock)
{
}

bool AppointmentReminder::waitsForModalWindow()
{
    // Another reminder on top of a reminder is fine: neither holds text being typed.
    QWidget *modal = QApplication::activeModalWidget();
    return modal && !qobject_cast<TFormScadenzaAppuntamento *>(modal);
}

void AppointmentReminder::alarm(const Appointment &appointment, int &snoozeMinutes, bool &dismiss)
{
    // A dialog for it is open already: the service's proposal stays as it came.
    if (m_open.contains(appointment.id))
        return;
    // A modal window is open, or the user is typing in a window: the reminder would take the
    // keyboard. It comes back after the shortest delay and shows once that window has closed
    // or the typing has paused.
    if (waitsForModalWindow() || m_keyboard.typedWithin(kTypingPauseSeconds)) {
        snoozeMinutes = kModalRetryMinutes;
        dismiss = false;
        return;
    }
    m_open.insert(appointment.id);
    struct Remove {
        QSet<QString> &open;
        QString id;
        ~Remove() { open.remove(id); }
    } remove{m_open, appointment.id};
    desk::common::runGuarded([&] { show(appointment, snoozeMinutes, dismiss); });
}

void AppointmentReminder::show(const Appointment &appointment, int &snoozeMinutes, bool &dismiss)
{
    const std::optional<AppointmentRow> row = AppointmentStore::find(m_database, appointment.id);
    if (!row) {
        // Deleted at another seat: no reminder, and nothing may write it back.
        m_manager.dropAppointment(appointment.id);
        dismiss = true;
        return;
    }

    auto dialog = std::make_unique<TFormScadenzaAppuntamento>(m_dialogOwner.data(), m_clock);
    if (row->hasListing()) {
        dialog->showListing(
            AppointmentText::clientText(row->listingClient, row->listingClientPhone1,
                                        row->listingClientPhone2, row->listingClientPhone3,
                                        row->listingClientEmail),
            AppointmentText::listingDescription(
                {row->reference, row->listingType, row->propertyType}, row->listingTown));
    }
    if (row->hasRequest()) {
        dialog->showRequest(
            AppointmentText::clientText(row->requestClient, row->requestClientPhone1,
                                        row->requestClientPhone2, row->requestClientPhone3,
                                        row->requestClientEmail),
            AppointmentText::requestDescription(
                AppointmentStore::requestPropertyTypes(m_database, row->requestId),
                AppointmentStore::requestTowns(m_database, row->requestId),
                AppointmentText::dateFieldText(row->requestChanged)));
    }
    dialog->setAppointment(AppointmentText::reminderTitle(row->start, row->end), row->description);
    dialog->setSnoozeMinutes(snoozeMinutes);
    dialog->exec();

    snoozeMinutes = dialog->snoozeMinutes();
    dismiss = !dialog->remindAgain();
    dialog.reset();

    // The appointment as held now: a reload may have changed it while the dialog was open.
    const Appointment *held = m_manager.find(appointment.id);
    if (!held)
        return;
    Appointment answered = *held;
    answered.alarmEnabled = !dismiss;
    answered.alarmAdvance = snoozeMinutes;
    m_manager.changeAppointment(answered);
}

} // namespace desk::agenda
