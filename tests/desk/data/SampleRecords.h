#pragma once

#include "platform/db/Transaction.h"

#include <QString>
#include <QVariant>

namespace tests {

// Writes records into the shipped schema the way the editors do (keys taken from the
// generators before the insert), on the caller's transaction; commits nothing.
class SampleRecords {
public:
    // A town and a property type of the reference data.
    static constexpr int kTown = 28001;     // ABANO TERME
    static constexpr int kOtherTown = 1001; // AGLIÈ
    static constexpr int kApartment = 1;

    explicit SampleRecords(platform::db::Transaction &transaction) : m_t(transaction) {}

    int client(const QString &name);
    int listing(int clientId, int townId = kTown, const QVariant &locality = QVariant());
    // A request with one listing type, one property type and one town.
    int request(int clientId);
    int photo(int listingId);
    int video(int listingId);
    void message(int listingId, int requestId);
    // Links are null when invalid.
    QString appointment(const QVariant &listingId, const QVariant &requestId);
    int magazine(const QString &name);
    void queueEntry(int magazineId, int listingId);

private:
    platform::db::Transaction &m_t;
    int m_appointments = 0;
};

// The first column of a one-row query, as an integer.
int selectInt(platform::db::Transaction &transaction, const QString &sql,
              const QVariantList &values = {});

} // namespace tests
