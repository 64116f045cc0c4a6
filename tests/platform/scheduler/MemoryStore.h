#pragma once

#include "platform/scheduler/ScheduleStore.h"

#include <QMap>
#include <QStringList>

#include <optional>

namespace tests {

// A store that keeps its appointments in a map, as a table would, and counts its calls; the
// tests change its rows directly to play another seat. A row whose ID is in `failing` makes
// every call about it throw.
class MemoryStore : public platform::scheduler::ScheduleStore {
public:
    QMap<QString, platform::scheduler::Appointment> rows;
    QStringList calls;
    QString failing;

    QList<platform::scheduler::Appointment> loadBatch(const QString &batchName, const QDate &from,
                                                      const QDate &to) override;
    platform::scheduler::PostResult
    postAppointment(const platform::scheduler::Appointment &appointment,
                    const platform::scheduler::Appointment *base) override;
    void deleteAppointment(const platform::scheduler::Appointment &appointment) override;
    std::optional<platform::scheduler::Appointment> refreshAppointment(const QString &id) override;
};

platform::scheduler::Appointment appointment(const QString &id, const QString &start,
                                             const QString &end,
                                             const QString &description = QString());

} // namespace tests
