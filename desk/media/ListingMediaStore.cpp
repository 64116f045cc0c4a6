/*
 * Maps PHOTOGALLERY and VIDEOGALLERY rows to PhotoRow and VideoRow values and back, always through
 * a Query opened on the transaction the store was given. The readers bind the listing key,
 * execute, and copy each result row column by column. The writers bind a row's fields through
 * bindPhoto or bindVideo, so insert and update share one binding of the non-key columns. Inserts
 * and updates run inside a SavepointScope that is released only after execute returns, and inserts
 * draw their key from a generator before the statement runs. Deletes run a single positional
 * statement and report whether a row went.
 */
#include "desk/media/ListingMediaStore.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::media {

using platform::db::Query;
using platform::db::SavepointScope;

namespace {

// Reads a nullable integer column: null gives nullopt rather than the 0 an int read would give, so
// an unknown size stays distinct from zero.
std::optional<qint32> optionalInt(const Query &query, const char *column)
{
    const QString name = QLatin1String(column);
    if (query.isNull(name))
        return std::nullopt;
    return query.asInt(name);
}

// Inverse of optionalInt: nullopt binds SQL null, so a row that is read and written back keeps its
// nulls.
void bindOptional(Query &query, const char *name, const std::optional<qint32> &value)
{
    if (value)
        query.bindInt(QLatin1String(name), *value);
    else
        query.bindNull(QLatin1String(name));
}

// An empty QString binds null, not an empty string; it is used for the path, the caption and the
// video texts.
void bindTextOrNull(Query &query, const char *name, const QString &value)
{
    if (value.isEmpty())
        query.bindNull(QLatin1String(name));
    else
        query.bindText(QLatin1String(name), value);
}

// Binds every PHOTOGALLERY column but the key, which insertPhoto and updatePhoto bind themselves,
// so both statements must name exactly these parameters.
void bindPhoto(Query &query, const PhotoRow &photo)
{
    query.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), photo.listingId);
    bindTextOrNull(query, "PATH_IMAGE", photo.path);
    bindTextOrNull(query, "DIDASCALIA", photo.caption);
    bindOptional(query, "PESO_KB", photo.bytes);
    bindOptional(query, "HEIGHT_PX", photo.height);
    bindOptional(query, "WIDTH_PX", photo.width);
    // The three flag columns are bound as text just as they are, an empty value included, unlike
    // the optional texts above.
    query.bindText(QStringLiteral("INVIATA"), photo.sent);
    query.bindText(QStringLiteral("PLANIMETRIA"), photo.floorPlan);
    query.bindText(QStringLiteral("PRINCIPALE"), photo.main);
}

void bindVideo(Query &query, const VideoRow &video)
{
    query.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), video.listingId);
    bindTextOrNull(query, "TITOLO", video.title);
    bindTextOrNull(query, "PATH_IMAGE", video.previewPath);
    bindTextOrNull(query, "LINK_VIDEO", video.link);
    // The embedded code goes through bindMemo instead of bindText, yet an empty one still becomes
    // null like the other texts.
    if (video.embeddedCode.isEmpty())
        query.bindNull(QStringLiteral("CODICE_EMBEDDED"));
    else
        query.bindMemo(QStringLiteral("CODICE_EMBEDDED"), video.embeddedCode);
    query.bindText(QStringLiteral("INVIATA"), video.sent);
}

} // namespace

// MainFirst sorts by PRINCIPALE descending and then by key, so among rows with the same flag the
// lower key comes first and the order is the same on every call.
std::vector<PhotoRow> ListingMediaStore::photos(qint32 listingId, PhotoOrder order)
{
    Query query(m_transaction,
                order == PhotoOrder::ById
                    ? QStringLiteral("select * from PHOTOGALLERY "
                                     "where ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE "
                                     "order by ID_PHOTOGALLERY")
                    : QStringLiteral("select * from PHOTOGALLERY "
                                     "where ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE "
                                     "order by PRINCIPALE desc, ID_PHOTOGALLERY"));
    query.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), listingId);
    query.execute();
    std::vector<PhotoRow> rows;
    // Builds one PhotoRow per result row; a listing with no photos gives an empty vector.
    while (query.next()) {
        PhotoRow row;
        row.id = query.asInt(QStringLiteral("ID_PHOTOGALLERY"));
        row.listingId = query.asInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"));
        row.path = query.asText(QStringLiteral("PATH_IMAGE"));
        row.caption = query.asText(QStringLiteral("DIDASCALIA"));
        // The size and the dimensions go through optionalInt so that their nulls survive the read.
        row.bytes = optionalInt(query, "PESO_KB");
        row.height = optionalInt(query, "HEIGHT_PX");
        row.width = optionalInt(query, "WIDTH_PX");
        row.sent = query.asText(QStringLiteral("INVIATA"));
        row.floorPlan = query.asText(QStringLiteral("PLANIMETRIA"));
        row.main = query.asText(QStringLiteral("PRINCIPALE"));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<VideoRow> ListingMediaStore::videos(qint32 listingId)
{
    Query query(m_transaction, QStringLiteral("select * from VIDEOGALLERY "
                                              "where ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE "
                                              "order by ID_VIDEOGALLERY"));
    query.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), listingId);
    query.execute();
    std::vector<VideoRow> rows;
    while (query.next()) {
        VideoRow row;
        row.id = query.asInt(QStringLiteral("ID_VIDEOGALLERY"));
        row.listingId = query.asInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"));
        row.title = query.asText(QStringLiteral("TITOLO"));
        row.previewPath = query.asText(QStringLiteral("PATH_IMAGE"));
        row.link = query.asText(QStringLiteral("LINK_VIDEO"));
        row.embeddedCode = query.asText(QStringLiteral("CODICE_EMBEDDED"));
        row.sent = query.asText(QStringLiteral("INVIATA"));
        rows.push_back(std::move(row));
    }
    return rows;
}

qint32 ListingMediaStore::insertPhoto(const PhotoRow &photo)
{
    // Taken first, so that the generator call and the insert sit in one savepoint; release is
    // reached only when execute returned without throwing.
    SavepointScope scope(m_transaction);
    // The key is drawn before the insert so that it can be bound and returned; the generator's
    // value is narrowed to qint32.
    const auto id =
        qint32(platform::db::generatorValue(m_transaction, QStringLiteral("GEN_PHOTOGALLERY_ID")));
    Query query(m_transaction,
                QStringLiteral("insert into PHOTOGALLERY (ID_PHOTOGALLERY,ID_ANNUNCIO_IMMOBILE,"
                               "PATH_IMAGE,DIDASCALIA,PESO_KB,HEIGHT_PX,WIDTH_PX,INVIATA,"
                               "PLANIMETRIA,PRINCIPALE) values (:ID_PHOTOGALLERY,"
                               ":ID_ANNUNCIO_IMMOBILE,:PATH_IMAGE,:DIDASCALIA,:PESO_KB,"
                               ":HEIGHT_PX,:WIDTH_PX,:INVIATA,:PLANIMETRIA,:PRINCIPALE)"));
    query.bindInt(QStringLiteral("ID_PHOTOGALLERY"), id);
    bindPhoto(query, photo);
    query.execute();
    scope.release();
    return id;
}

bool ListingMediaStore::updatePhoto(const PhotoRow &photo)
{
    SavepointScope scope(m_transaction);
    Query query(m_transaction,
                QStringLiteral("update PHOTOGALLERY set "
                               "ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE,PATH_IMAGE=:PATH_IMAGE,"
                               "DIDASCALIA=:DIDASCALIA,PESO_KB=:PESO_KB,"
                               "HEIGHT_PX=:HEIGHT_PX,WIDTH_PX=:WIDTH_PX,INVIATA=:INVIATA,"
                               "PLANIMETRIA=:PLANIMETRIA,PRINCIPALE=:PRINCIPALE "
                               "where ID_PHOTOGALLERY=:ID_PHOTOGALLERY"));
    query.bindInt(QStringLiteral("ID_PHOTOGALLERY"), photo.id);
    bindPhoto(query, photo);
    query.execute();
    // Read before release: zero affected rows means no row has photo.id, and false is returned.
    const bool found = query.rowsAffected() > 0;
    scope.release();
    return found;
}

bool ListingMediaStore::deletePhoto(qint32 photoId)
{
    // Uses no savepoint, only a single statement with one positional parameter; an affected-row
    // count above zero gives true.
    return platform::db::executeStatement(
               m_transaction, QStringLiteral("delete from PHOTOGALLERY where ID_PHOTOGALLERY=?"),
               {photoId}) > 0;
}

qint32 ListingMediaStore::insertVideo(const VideoRow &video)
{
    // Follows the same order as insertPhoto: savepoint, key from GEN_VIDEOGALLERY_ID, insert with
    // the video's fields, then release.
    SavepointScope scope(m_transaction);
    const auto id =
        qint32(platform::db::generatorValue(m_transaction, QStringLiteral("GEN_VIDEOGALLERY_ID")));
    Query query(m_transaction,
                QStringLiteral("insert into VIDEOGALLERY (ID_VIDEOGALLERY,ID_ANNUNCIO_IMMOBILE,"
                               "TITOLO,PATH_IMAGE,LINK_VIDEO,CODICE_EMBEDDED,INVIATA) values "
                               "(:ID_VIDEOGALLERY,:ID_ANNUNCIO_IMMOBILE,:TITOLO,:PATH_IMAGE,"
                               ":LINK_VIDEO,:CODICE_EMBEDDED,:INVIATA)"));
    query.bindInt(QStringLiteral("ID_VIDEOGALLERY"), id);
    bindVideo(query, video);
    query.execute();
    scope.release();
    return id;
}

bool ListingMediaStore::updateVideo(const VideoRow &video)
{
    SavepointScope scope(m_transaction);
    Query query(m_transaction,
                QStringLiteral("update VIDEOGALLERY set "
                               "ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE,TITOLO=:TITOLO,"
                               "PATH_IMAGE=:PATH_IMAGE,LINK_VIDEO=:LINK_VIDEO,"
                               "CODICE_EMBEDDED=:CODICE_EMBEDDED,INVIATA=:INVIATA "
                               "where ID_VIDEOGALLERY=:ID_VIDEOGALLERY"));
    query.bindInt(QStringLiteral("ID_VIDEOGALLERY"), video.id);
    bindVideo(query, video);
    query.execute();
    // False when no VIDEOGALLERY row has video.id.
    const bool found = query.rowsAffected() > 0;
    scope.release();
    return found;
}

bool ListingMediaStore::deleteVideo(qint32 videoId)
{
    // Like deletePhoto, this is true only when a row with videoId was removed.
    return platform::db::executeStatement(
               m_transaction, QStringLiteral("delete from VIDEOGALLERY where ID_VIDEOGALLERY=?"),
               {videoId}) > 0;
}

} // namespace desk::media
