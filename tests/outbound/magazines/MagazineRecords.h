#pragma once

#include <QString>

#include <optional>

namespace platform::db {
class Transaction;
}

namespace tests {

// Magazines, listings, queue rows and photos written straight into a test database, on the
// caller's transaction (which the caller commits).
class MagazineRecords {
public:
    explicit MagazineRecords(platform::db::Transaction &transaction);

    // maxListings empty: N_ANNUNCI null.
    int magazine(const QString &name, const QString &email, std::optional<int> maxListings = 5,
                 int interval = 15, const QString &note = {});
    // A listing in a town of that name (made on first use).
    int listing(const QString &town, const QString &reference, double rooms = 3,
                double price = 150000, const QString &priceVisible = QStringLiteral("S"),
                const QString &showcase = {});
    int queue(int magazineId, int listingId, const QString &photo = QStringLiteral("N"));
    // A photo of width × height pixels written to `path` (its format by the suffix) as a
    // gallery row of the listing, the main photo when `main` is set; the listing's FOTOSN
    // becomes 'S'.
    void photo(int listingId, const QString &path, int width, int height, bool main = true);

private:
    int town(const QString &name);

    platform::db::Transaction &m_t;
};

} // namespace tests
