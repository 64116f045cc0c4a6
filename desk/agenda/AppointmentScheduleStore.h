#pragma once

#include "platform/db/Transaction.h"
#include "platform/scheduler/ScheduleStore.h"

namespace platform::db {
class Database;
}

namespace desk::agenda {

// The schedule manager's store over APPUNTAMENTI: every statement runs on a transaction of
// its own (read committed, record versions, no wait), committed retaining after each write.
//
// A change of a stored appointment reads its row with a lock first and writes the values
// the change changes over the row as it is now: what another seat changed in the other
// values stays, a value both changed is a conflict (nothing is written), and a row that is
// gone is never written again (the appointment is reported vanished). The links to a listing
// and a request are written only with a new appointment, from the links set before the
// insert, and never changed afterwards.
//
// Database errors are thrown (DbError) after the transaction has been rolled back to its last
// commit, so that no lock stays held. GUI thread only; the database must outlive the store.
class AppointmentScheduleStore : public platform::scheduler::ScheduleStore {
public:
    explicit AppointmentScheduleStore(platform::db::Database &database);
    ~AppointmentScheduleStore() override;

    // The listing and the request that the next new appointment links to; 0 for none, which
    // is stored as null. They keep their values after the insert.
    void setNewAppointmentLinks(int listingId, int requestId);
    int newAppointmentListingId() const { return m_newListingId; }
    int newAppointmentRequestId() const { return m_newRequestId; }

    QList<platform::scheduler::Appointment> loadBatch(const QString &batchName, const QDate &from,
                                                      const QDate &to) override;
    platform::scheduler::PostResult
    postAppointment(const platform::scheduler::Appointment &appointment,
                    const platform::scheduler::Appointment *base) override;
    void deleteAppointment(const platform::scheduler::Appointment &appointment) override;
    std::optional<platform::scheduler::Appointment> refreshAppointment(const QString &id) override;

private:
    void insert(const platform::scheduler::Appointment &appointment);
    platform::scheduler::PostResult update(const platform::scheduler::Appointment &appointment,
                                           const platform::scheduler::Appointment &base);
    template <typename Work> auto write(Work work);

    platform::db::Transaction m_transaction;
    int m_newListingId = 0;
    int m_newRequestId = 0;
};

} // namespace desk::agenda
