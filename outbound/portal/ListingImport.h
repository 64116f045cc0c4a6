#pragma once

#include "outbound/portal/ImportListStore.h"
#include "outbound/portal/ImportMediaBudget.h"

#include "platform/files/HeldObject.h"

#include "platform/exchange/ExchangeReply.h"

#include <QString>

namespace platform::db {
class Transaction;
}

namespace outbound::portal {

// The listing part of the import, one portal listing (a row of IMPORTAZIONE_ANNUNCI) at a
// time, each in steps: the listing (STATO 0 → 1), its photos (→ 2), its videos (→ 3). Each
// step, and each photo and video within one, is committed (retaining) as soon as it is done,
// so an import that stops (a No, a lost connection, a closed program) resumes where it
// stopped: at the row's step, with the first photo or video after those already stored.
//
// A listing that already exists here (by the portal's id or by its reference) is replaced,
// after the overwrite question when it was never published; the answer "per tutti" holds for
// the rest of the run. A listing that is not written keeps its row at 0 and gets no photos or
// videos. Photo and video names from the server are used only when they are plain file names
// not starting with ".", cut to fit the path's column. Photos and previews are downloaded to
// the user's private temporary folder and stored from there into the listing's folder of the
// photo folder, opened without following a link planted in its place (ListingMediaFolder).
// A listing's photos and videos beyond the per-listing limits are left out after a question;
// the run's byte budget and the disk's free-space floor (ImportMediaBudget) are checked before
// each file, and the run stops at the first refusal, resumable like any other stop.
//
// Every question and message goes through the prompter under `title`. Failures the user chose
// to go on after, and listings left out, are counted.
class ListingImport {
public:
    enum class Result { Next, Stop };

    ListingImport(platform::db::Transaction &transaction, qint64 agencyId, QString title,
                  const QString &photoFolder);

    // Finds the client "IMPORTAZIONE ANNUNCI" that takes the listings whose owner is not among
    // the clients, or makes it (committed).
    void prepareCatchAllClient();
    qint32 catchAllClient() const { return m_catchAll; }

    // Runs the row's steps until it is complete, left out, or the run is to end.
    Result importRow(ImportRow row);

    int failures() const { return m_failures; }
    int skips() const { return m_skips; }

private:
    enum class Step { Advanced, Again, Skip, Stop };
    enum class Overwrite { Yes, No, YesToAll, NoToAll };
    struct MediaKind;
    struct ImportedMedia;
    // Where the row's photos or videos are in this pass.
    struct MediaPass {
        bool clearFirst = false; // the listing was replaced: its earlier ones go first
        bool limitTold = false;  // those beyond the limit were told of (once a row)
    };

    Step listingStep(ImportRow &row, qint32 &localId);
    // The row's photos (→ PhotosDone) or videos (→ Complete), from the first not yet stored:
    // one loop, the kind telling the commands, the table, the counters and the texts.
    Step mediaStep(ImportRow &row, qint32 localId, const MediaKind &kind, MediaPass &pass);
    ImportedMedia importedPhoto(const QString &replyText);
    ImportedMedia importedVideo(const QString &replyText);
    // For a listing that exists here: whether to replace it; Stop after "Annulla".
    Step overwriteAnswer(const ImportRow &row, qint32 localId);
    // Downloads a photo or preview of the listing; the stored path, empty after a failure
    // the user chose to go past (`stop` set after a No).
    QString downloadMedia(const QString &serverFile, qint32 localId, const QString &failure,
                          bool *stop);
    // When the server counts more than `limit` photos or videos for the row: asks whether to go
    // on without the rest (counted as left out); false after a No.
    bool acceptLimit(const ImportRow &row, int count, int limit, const QString &text);

    bool askToGoOn(const QString &text);
    // After a failed exchange: false without asking when the user broke it off ("Annulla").
    void failed() { ++m_failures; }

    platform::db::Transaction &m_transaction;
    ImportListStore m_rows;
    qint64 m_agencyId = 0;
    QString m_title;
    // Opened once for the run; a listing's folder is opened inside it.
    platform::files::HeldObject m_photoFolder;
    ImportMediaBudget m_budget;
    qint32 m_catchAll = 0;
    Overwrite m_answer = Overwrite::Yes;
    MediaPass m_photos;
    MediaPass m_videos;
    static const MediaKind kPhotos;
    static const MediaKind kVideos;
    int m_failures = 0;
    int m_skips = 0;
};

// The path a file named `name` by the server takes in `folder` (ending with "/"): the name
// shortened, its extension kept, so that the whole path fits in `maxLength` characters; empty
// when even a one-character name would not fit.
QString fittedMediaPath(const QString &folder, const QString &name, int maxLength);

} // namespace outbound::portal
