#pragma once

#include "desk/common/RecordGoneError.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform::db {
class Query;
class Transaction;
} // namespace platform::db

namespace desk::listings {

// One listing's values by column name (ListingColumns), as the editor reads and writes them.
using ListingValues = QHash<QString, QVariant>;

// An item of the editor's drop-down lists: the text shown and the ID it carries.
struct ListingChoice {
    int id = 0;
    QString text;
    bool operator==(const ListingChoice &) const = default;
};

struct LoadedListing {
    ListingValues values;
    QString townName; // COMUNI.NOME
    int groupId = 0;  // the property type's ID_MACRO_TIPOLOGIA
};

// The listing to update is no longer there (deleted from another seat meanwhile).
class ListingGoneError : public desk::common::RecordGoneError {};

// The listing editor's statements, on the editor's own transaction. Nothing here commits:
// the editor commits (retaining) after a save. Database errors come as DbError.
class ListingStore {
public:
    explicit ListingStore(platform::db::Transaction &transaction);

    std::optional<LoadedListing> load(int listingId);

    // Stores `values` (which need not hold the key, DATA_INSERIMENTO or CATEGORIA_ANNUNCIO)
    // as listing `listingId`, or as a new listing when it is 0, and marks the client as an
    // owner. All or nothing: on any error the statements of this save are undone (savepoint)
    // and the error is thrown on; an update that finds no row throws ListingGoneError.
    // Returns the stored listing's ID.
    int save(int listingId, ListingValues values);

    // OPZIONI.GEN_RIFERIMENTO is 'S': references come from the generator.
    bool automaticReferences();
    // Draws the next automatic reference ("007").
    QString nextReference();
    // Whether a listing other than `listingId` has the reference, ignoring case.
    bool referenceTaken(const QString &reference, int listingId);
    QString reference(int listingId);
    // The duplicate's reference for the source listing's: the first free candidate, looked
    // up ignoring case as the save's check does.
    QString duplicateReference(int sourceListingId);

    // Copies the source's photo and video rows to the target; the number of photos copied.
    // A copy with photos gets FOTOSN 'S'.
    int copyGallery(int sourceListingId, int targetListingId);
    bool hasPhotos(int listingId);

    // The lists of the editor.
    QList<ListingChoice> clients();
    QList<ListingChoice> groups();
    QList<ListingChoice> propertyTypes(int groupId);
    // The locality list of a town: a one-blank item first, then the localities in use.
    QStringList localities(int townId);

private:
    void bindValues(platform::db::Query &query, const ListingValues &values, bool insert);
    QString typeCategory(int propertyTypeId);

    platform::db::Transaction &m_transaction;
};

} // namespace desk::listings
