/*
 * Imports the portal's listings into the local database one row at a time, each row moving through
 * states stored in an import list so that an interrupted run resumes at its last step. importRow
 * drives a row. listingStep downloads and writes the listing itself, then mediaStep runs once with
 * kPhotos and once with kVideos, fetching each file into the listing's media folder, charged to
 * m_budget, and inserting its gallery row. Each written step is recorded in m_rows and committed
 * with commitRetaining before the in-memory row moves on. Failures are counted by failed() and
 * most ask the user whether to continue: Stop ends the import, Skip leaves the row and moves to
 * the next.
 */
#include "outbound/portal/ListingImport.h"

#include "outbound/portal/ImportedListingWriter.h"
#include "outbound/portal/PortalExchange.h"
#include "outbound/portal/PortalLimits.h"

#include "desk/common/Prompter.h"
#include "desk/media/ListingMediaFolder.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/exchange/PortalCommand.h"
#include "platform/exchange/PortalCsv.h"
#include "platform/exchange/PortalMediaReply.h"
#include "platform/exchange/SafeFileName.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace outbound::portal {

using platform::db::executeStatement;
using platform::db::selectValue;
using platform::exchange::PortalCommand;

namespace {

// The client given imported listings whose portal owner matches no local client; it is looked up
// by its upper-cased description, so its name is kept in capitals.
const QString kCatchAllName = QStringLiteral("IMPORTAZIONE ANNUNCI");

QString idText(const ImportRow &row)
{
    return QString::number(row.portalId);
}

// Turns an error into a question: the head, the message set off by blank lines, then
// "Continuare?".
QString errorQuestion(const QString &head, const QString &message)
{
    return head + QStringLiteral(" per il seguente errore:\r\r") + message +
           QStringLiteral("\r\rContinuare?");
}

QString textOf(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// Fits a media file's full path within maxLength by cutting only the base name and keeping the
// suffix. Example: a folder of 20 characters, "livingroom.jpeg" and a maximum of 30 leave room 30
// - 20 - 5 = 5, giving folder + "livin.jpeg".
QString fittedMediaPath(const QString &folder, const QString &name, int maxLength)
{
    if (folder.size() + name.size() <= maxLength)
        return folder + name;
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = info.completeBaseName();
    const qsizetype room = maxLength - folder.size() - suffix.size();
    // An empty result means the name cannot fit: there is no room left after the suffix, or the
    // name has no base, as with ".jpg". downloadMedia then has no place for the file.
    if (room < 1 || base.isEmpty())
        return QString();
    return folder + base.left(room) + suffix;
}

ListingImport::ListingImport(platform::db::Transaction &transaction, qint64 agencyId, QString title,
                             const QString &photoFolder)
    : m_transaction(transaction), m_rows(transaction), m_agencyId(agencyId),
      m_title(std::move(title))
{
    // A photo folder that cannot be opened fails each photo like a transfer that failed, with
    // its reason.
    m_photoFolder = desk::media::ListingMediaFolder::openPhotoFolder(photoFolder);
}

bool ListingImport::askToGoOn(const QString &text)
{
    return PortalExchange::askToGoOn(m_title, text);
}

// Finds or creates the catch-all client and keeps its key in m_catchAll. A new one is committed at
// once, so no later rollback to a listing's savepoint removes it.
void ListingImport::prepareCatchAllClient()
{
    const QVariant found = selectValue(
        m_transaction, QStringLiteral("select ID_CLIENTE from CLIENTI where upper(DESCR)=?"),
        {kCatchAllName});
    if (found.isValid()) {
        m_catchAll = found.toInt();
        return;
    }
    m_catchAll =
        qint32(platform::db::generatorValue(m_transaction, QStringLiteral("GEN_CLIENTI_ID")));
    executeStatement(m_transaction,
                     QStringLiteral("insert into CLIENTI(ID_CLIENTE,DESCR,PROPRIETARIO) values "
                                    "(?,?,?)"),
                     {m_catchAll, kCatchAllName, QStringLiteral("S")});
    m_transaction.commitRetaining();
}

// Runs a row's remaining steps in state order until the row is Complete or a step stops or skips
// it. The local listing is first looked up by portal id through ID_STORICO; 0 means there is none
// yet.
ListingImport::Result ListingImport::importRow(ImportRow row)
{
    qint32 localId = selectValue(m_transaction,
                                 QStringLiteral("select first 1 ID_ANNUNCIO_IMMOBILE from "
                                                "ANNUNCI_IMMOBILI where ID_STORICO=?"),
                                 {row.portalId})
                         .toInt();
    // Reset to their defaults so that the previous row's flags do not carry over.
    m_photos = {};
    m_videos = {};
    // A step returning Again leaves the state unchanged, so the same pass runs again.
    while (row.state < ImportRow::Complete) {
        Step step = Step::Again;
        switch (row.state) {
        case ImportRow::Listed:
            step = listingStep(row, localId);
            break;
        case ImportRow::ListingWritten:
            step = mediaStep(row, localId, kPhotos, m_photos);
            break;
        // Any other state below Complete runs the video pass.
        default:
            step = mediaStep(row, localId, kVideos, m_videos);
            break;
        }
        if (step == Step::Stop)
            return Result::Stop;
        if (step == Step::Skip)
            return Result::Next;
    }
    return Result::Next;
}

// Decides whether an existing local listing may be overwritten. After "Yes to all" every listing
// is overwritten without asking, and after "No to all" none is; the single Yes and No answers only
// settle this listing.
ListingImport::Step ListingImport::overwriteAnswer(const ImportRow &row, qint32 localId)
{
    if (m_answer == Overwrite::YesToAll)
        return Step::Advanced;
    if (m_answer == Overwrite::NoToAll)
        return Step::Skip;
    platform::db::Query q(m_transaction, QStringLiteral("select ESPORTATO, RIFERIMENTO from "
                                                        "ANNUNCI_IMMOBILI where "
                                                        "ID_ANNUNCIO_IMMOBILE=?"));
    q.bindInt(0, localId);
    q.execute();
    // A listing that is no longer found, or whose ESPORTATO is not "N", is overwritten without a
    // question.
    if (!q.next() || q.asText(0) != QLatin1String("N"))
        return Step::Advanced;
    const QString local = q.asText(1);
    q.close();
    QString question =
        QStringLiteral("Sovrascrivere l'Annuncio con riferimento \"") + local + QLatin1Char('"');
    // The new reference is named only when it differs ignoring case and outer spaces: local "ab12
    // " against portal "AB12" asks about "ab12 " alone.
    if (local.trimmed().toUpper() != row.reference.trimmed().toUpper())
        question += QStringLiteral(" sostituendolo con \"") + row.reference + QLatin1Char('"');
    question += QLatin1Char('?');
    // Buttons are numbered from 1 in the order of the list; any other result, Annulla included,
    // stops the import.
    const int button = desk::common::prompter().showMessageBox(
        m_title, question, QStringLiteral("Sì;No;Sì per tutti;No per tutti;Annulla"), 48);
    switch (button) {
    case 1:
        m_answer = Overwrite::Yes;
        return Step::Advanced;
    case 2:
        m_answer = Overwrite::No;
        return Step::Skip;
    case 3:
        m_answer = Overwrite::YesToAll;
        return Step::Advanced;
    case 4:
        m_answer = Overwrite::NoToAll;
        return Step::Skip;
    default:
        break;
    }
    desk::common::prompter().error(m_title, QStringLiteral("Importazione Interrotta"));
    return Step::Stop;
}

ListingImport::Step ListingImport::listingStep(ImportRow &row, qint32 &localId)
{
    // With no match by portal id, a local listing with the same reference, compared in upper case,
    // is the one replaced.
    if (localId == 0) {
        localId = selectValue(m_transaction,
                              QStringLiteral("select first 1 ID_ANNUNCIO_IMMOBILE from "
                                             "ANNUNCI_IMMOBILI where upper(RIFERIMENTO)=?"),
                              {row.reference.toUpper()})
                      .toInt();
    }
    const bool replaces = localId >= 1;
    if (replaces) {
        const Step answer = overwriteAnswer(row, localId);
        // Only a declined overwrite counts as a skip; a stop does not.
        if (answer == Step::Skip)
            ++m_skips;
        if (answer != Step::Advanced)
            return answer;
    }
    const auto reply =
        PortalExchange::send(PortalCommand::importaAnnuncio(m_agencyId, row.portalId));
    // A failed request or transfer of the listing stops the whole import, while failures further
    // on ask whether to go on.
    if (!reply.succeeded()) {
        PortalExchange::tellFailure(
            reply, m_title, QStringLiteral("Impossibile leggere un Annuncio dal Server di Zelk"));
        return Step::Stop;
    }
    const PortalTempFile file(QStringLiteral(".csv"));
    const auto received = PortalExchange::receive(reply.text, file.path(), kMaxListingFileBytes);
    if (!received.succeeded()) {
        PortalExchange::tellFailure(
            received, m_title,
            QStringLiteral("Impossibile trasferire un Annuncio dal Server di Zelk"));
        return Step::Stop;
    }
    const QString which = QStringLiteral("(id=") + idText(row) + QStringLiteral(" rif=") +
                          row.reference + QLatin1Char(')');
    try {
        const auto csv =
            platform::exchange::PortalCsv::read(file.path(), {.columns = {},
                                                              .maxBytes = kMaxListingFileBytes,
                                                              .maxRecords = kMaxListingRecords,
                                                              .everyColumn = true});
        csv.require({QStringLiteral("ID_COMUNE"), QStringLiteral("ID_TIPOLOGIA_IMMOBILE"),
                     QStringLiteral("ID_TIPOLOGIA_ANNUNCIO")},
                    {QStringLiteral("RIFERIMENTO")});
        // Only record 0 is written; a file with the right columns but no record is refused.
        if (csv.size() < 1)
            throw platform::exchange::PortalFileError(
                QStringLiteral("Il file ricevuto dal server non contiene l'annuncio"));
        try {
            // The state change is inside the savepoint, so the listing and its ListingWritten
            // state are kept or undone together.
            platform::db::SavepointScope save(m_transaction, QStringLiteral("ZELK_ANNUNCIO"));
            localId = writeImportedListing(m_transaction, csv.record(0), replaces ? localId : 0,
                                           row.portalId, m_catchAll);
            m_rows.setState(row.portalId, ImportRow::ListingWritten);
            save.release();
        } catch (const platform::db::DbError &error) {
            if (!askToGoOn(errorQuestion(
                    QStringLiteral("Impossibile scrivere un annuncio ") + which, error.message())))
                return Step::Stop;
            // Not written: no photos or videos for it, and the row waits at its start.
            failed();
            return Step::Skip;
        }
    } catch (const std::exception &error) {
        if (!askToGoOn(errorQuestion(
                QStringLiteral("Errore durante l'elaborazione di un annuncio ") + which,
                textOf(error))))
            return Step::Stop;
        failed();
        return Step::Skip;
    }
    // The commit is reached only when both catches were passed, so a failed write leaves the row
    // at its start.
    m_transaction.commitRetaining();
    row.state = ImportRow::ListingWritten;
    // A replaced listing's old photos and videos are deleted before the new ones are fetched.
    m_photos.clearFirst = replaces;
    m_videos.clearFirst = replaces;
    return Step::Advanced;
}

// Fetches one media file into the listing's folder and returns its stored path, or empty when it
// was not kept; *stop tells the caller to end the import. The budget is checked first, and a
// refusal stops the import without a question.
QString ListingImport::downloadMedia(const QString &serverFile, qint32 localId,
                                     const QString &failure, bool *stop)
{
    *stop = false;
    const std::optional<qint64> freeBytes = m_photoFolder.freeBytes();
    if (const auto verdict = m_budget.nextFile(freeBytes);
        verdict != ImportMediaBudget::Verdict::Allowed) {
        desk::common::prompter().error(m_title, m_budget.refusal(verdict, freeBytes));
        *stop = true;
        return QString();
    }
    const desk::media::ListingMediaFolder folder =
        desk::media::ListingMediaFolder::open(m_photoFolder, localId);
    // Why a file could not be kept here (a folder not open, the copy refused), told with the
    // failure; empty while the folder is open.
    QString reason = folder.error();
    const QString name = platform::exchange::safeLeafName(serverFile);
    const QString local = name.isEmpty() || !folder.isOpen()
                              ? QString()
                              : fittedMediaPath(folder.path(), name, kMaxMediaPathLength);
    // The part of the fitted path after the folder: the name that is checked and stored. It is
    // empty when `local` is.
    const QString leaf = local.mid(folder.path().size());
    // A name that is no plain file name (a path that climbs out, a control character, a hidden
    // name) never chooses where a file goes, nor does a link in place of the listing's folder:
    // the photo is refused like one that cannot be transferred.
    platform::exchange::ExchangeReply received;
    bool stored = false;
    if (!local.isEmpty() && desk::media::ListingMediaFolder::isMediaName(leaf)) {
        const PortalTempFile download(QStringLiteral(".media"));
        // The download goes to a temporary file, and only storeCopy puts it in the folder. Only a
        // stored file is charged to the budget, by its downloaded size.
        received = PortalExchange::receive(serverFile, download.path(), kMaxMediaFileBytes);
        if (received.succeeded()) {
            const qint64 bytes = QFileInfo(download.path()).size();
            stored = folder.storeCopy(download.path(), leaf, &reason);
            if (stored)
                m_budget.spend(bytes);
        }
    }
    // Every way of not storing the file counts as a failure. The reply, empty when nothing was
    // downloaded, goes with the question.
    if (!stored) {
        failed();
        const QString text = reason.isEmpty() ? failure + QStringLiteral("\r\rContinuare?")
                                              : errorQuestion(failure, reason);
        if (!PortalExchange::askToGoOnAfter(received, m_title, text))
            *stop = true;
        return QString();
    }
    return local;
}

// If the user agrees, a row with more files than `limit` goes on with only the first `limit` of
// them. The files left out count as skips: a count of 34 and a limit of 30 add 4.
bool ListingImport::acceptLimit(const ImportRow &row, int count, int limit, const QString &text)
{
    if (count <= limit)
        return true;
    // One pass: a reference with "%" in it stays as it is.
    if (!askToGoOn(
            text.arg(idText(row), row.reference, QString::number(count), QString::number(limit)) +
            QStringLiteral("\r\rContinuare?")))
        return false;
    m_skips += count - limit;
    return true;
}

// One photo or video as the server describes it.
struct ListingImport::ImportedMedia {
    QString serverFile; // the file to download; empty: none
    // Stores its row, with the path its file got (empty when there is no file).
    std::function<void(qint32 localId, const QString &storedPath)> insert;
};

// What sets the photos and the videos of a row apart.
struct ListingImport::MediaKind {
    // Member pointers pick the row's counters, so a single mediaStep serves both kinds.
    int ImportRow::*count;
    int ImportRow::*done;
    int limit;
    // The row state stored once every file of this kind is handled.
    int stateAfter;
    // Builds the portal request for file number `number`, counted from 1.
    QString (*command)(qint64 agencyId, qint64 portalListingId, int number);
    void (ImportListStore::*setDone)(qint32 portalId, int done);
    // Parses the server's reply into an ImportedMedia.
    ImportedMedia (ListingImport::*imported)(const QString &replyText);
    bool fileOptional; // a video without a preview image has nothing to download
    QString clearStatement;
    QString savepoint;
    QString limitText;       // arguments: id, reference, count, limit
    QString readFailure;     // the server's reply missing
    QString transferFailure; // the file not transferred or not stored: followed by the reason,
                             // when it is here, and the question
    QString writeHead;       // a row not stored: followed by the id and the number
    QString elaborationHead; // any other failure: followed by the id
};

// fileOptional is false, so every photo goes through downloadMedia, and a photo whose file was not
// stored gets no row.
const ListingImport::MediaKind ListingImport::kPhotos{
    &ImportRow::photos,
    &ImportRow::photosDone,
    kMaxPhotosPerListing,
    ImportRow::PhotosDone,
    &PortalCommand::importaFoto,
    &ImportListStore::setPhotosDone,
    &ListingImport::importedPhoto,
    false,
    QStringLiteral("delete from PHOTOGALLERY where ID_ANNUNCIO_IMMOBILE=?"),
    QStringLiteral("ZELK_FOTO"),
    QStringLiteral("Le foto dell'annuncio (id=%1 rif=%2) sono %3, oltre il massimo di %4 per "
                   "annuncio: quelle dopo la n. %4 non sono importate."),
    QStringLiteral("Impossibile leggere le Foto di un Annuncio dal Server di Zelk\r\rContinuare?"),
    QStringLiteral("Impossibile trasferire le Foto di un Annuncio dal Server di Zelk"),
    QStringLiteral("Impossibile scrivere una foto (id="),
    QStringLiteral("Errore durante l'elaborazione di una foto (id="),
};

// Videos end the row: after them the state is Complete.
const ListingImport::MediaKind ListingImport::kVideos{
    &ImportRow::videos,
    &ImportRow::videosDone,
    kMaxVideosPerListing,
    ImportRow::Complete,
    &PortalCommand::importaVideo,
    &ImportListStore::setVideosDone,
    &ListingImport::importedVideo,
    true,
    QStringLiteral("delete from VIDEOGALLERY where ID_ANNUNCIO_IMMOBILE=?"),
    QStringLiteral("ZELK_VIDEO"),
    QStringLiteral("I video dell'annuncio (id=%1 rif=%2) sono %3, oltre il massimo di %4 per "
                   "annuncio: quelli dopo il n. %4 non sono importati."),
    QStringLiteral("Impossibile leggere i Video di un Annuncio dal Server di Zelk\r\rContinuare?"),
    QStringLiteral("Impossibile trasferire i Video di un Annuncio dal Server di Zelk"),
    QStringLiteral("Impossibile scrivere un video (id="),
    QStringLiteral("Errore durante l'elaborazione di un video (id="),
};

// The lambda holds its own copy of the parsed reply, so it stays usable after this returns. Text
// is cut to the column widths and the sizes are narrowed to 32 bits.
ListingImport::ImportedMedia ListingImport::importedPhoto(const QString &replyText)
{
    const auto photo = platform::exchange::PortalPhotoReply::parse(replyText);
    return {photo.serverFile, [this, photo](qint32 localId, const QString &storedPath) {
                executeStatement(
                    m_transaction,
                    QStringLiteral(
                        "INSERT INTO PHOTOGALLERY (ID_ANNUNCIO_IMMOBILE,PATH_IMAGE,DIDASCALIA,"
                        "PESO_KB,HEIGHT_PX,WIDTH_PX,INVIATA,PLANIMETRIA,PRINCIPALE) VALUES "
                        "(?,?,?,?,?,?,?,?,?)"),
                    {localId, storedPath.left(kMaxMediaPathLength), photo.caption.left(255),
                     qint32(photo.bytes), qint32(photo.height), qint32(photo.width),
                     photo.sent.left(1), photo.floorPlan.left(1), photo.main.left(1)});
            }};
}

// A video without a preview gets an empty PATH_IMAGE; the embedded code is stored uncut.
ListingImport::ImportedMedia ListingImport::importedVideo(const QString &replyText)
{
    const auto video = platform::exchange::PortalVideoReply::parse(replyText);
    return {video.serverFile, [this, video](qint32 localId, const QString &storedPath) {
                executeStatement(
                    m_transaction,
                    QStringLiteral("INSERT INTO VIDEOGALLERY (ID_ANNUNCIO_IMMOBILE,TITOLO,"
                                   "PATH_IMAGE,LINK_VIDEO,CODICE_EMBEDDED,INVIATA) VALUES "
                                   "(?,?,?,?,?,?)"),
                    {localId, video.title.left(100), storedPath.left(kMaxMediaPathLength),
                     video.link.left(255), video.embeddedCode, video.sent.left(1)});
            }};
}

// Runs one kind's pass for a row. It clears the old rows once when asked, raises the limit
// question once, then fetches numbers done+1 to min(count, limit). Each number is recorded as done
// and committed right after it, so a resumed row starts after the last handled file.
ListingImport::Step ListingImport::mediaStep(ImportRow &row, qint32 localId, const MediaKind &kind,
                                             MediaPass &pass)
{
    try {
        // The clearing is committed and clearFirst dropped, so an Again retry does not delete what
        // this pass already imported.
        if (pass.clearFirst) {
            executeStatement(m_transaction, kind.clearStatement, {localId});
            m_transaction.commitRetaining();
            pass.clearFirst = false;
        }
        // limitTold keeps the question from being asked again when the pass is retried.
        if (!pass.limitTold) {
            if (!acceptLimit(row, row.*kind.count, kind.limit, kind.limitText))
                return Step::Stop;
            pass.limitTold = true;
        }
        // Example: a count of 12, a limit of 10 and 4 done fetch numbers 5 to 10.
        const int last = std::min(row.*kind.count, kind.limit);
        for (int n = row.*kind.done + 1; n <= last; ++n) {
            const auto reply = PortalExchange::send(kind.command(m_agencyId, row.portalId, n));
            // An unreadable reply counts a failure, and if the user goes on, that number is not
            // recorded; once a later number is recorded, a resumed run does not retry it.
            if (!reply.succeeded()) {
                failed();
                if (!PortalExchange::askToGoOnAfter(reply, m_title, kind.readFailure))
                    return Step::Stop;
                continue;
            }
            const ImportedMedia media = (this->*kind.imported)(reply.text);
            QString local;
            // A video with no preview file skips the download and is inserted with an empty path.
            if (!kind.fileOptional || !media.serverFile.isEmpty()) {
                bool stop = false;
                local = downloadMedia(media.serverFile, localId, kind.transferFailure, &stop);
                if (stop)
                    return Step::Stop;
                // A file that was not kept gets no row; downloadMedia has already counted the
                // failure and asked.
                if (local.isEmpty())
                    continue;
            }
            // A row that cannot be inserted is undone to the savepoint; if the user goes on, its
            // number is still recorded as done.
            try {
                platform::db::SavepointScope save(m_transaction, kind.savepoint);
                media.insert(localId, local);
                save.release();
            } catch (const platform::db::DbError &error) {
                failed();
                // " foto n.=" also for a video: the text the users know.
                if (!askToGoOn(errorQuestion(kind.writeHead + idText(row) +
                                                 QStringLiteral(" foto n.=") + QString::number(n) +
                                                 QLatin1Char(')'),
                                             error.message())))
                    return Step::Stop;
            }
            (m_rows.*kind.setDone)(row.portalId, n);
            m_transaction.commitRetaining();
            row.*kind.done = n;
        }
        // Reached after the last number, even when some files failed.
        m_rows.setState(row.portalId, kind.stateAfter);
        m_transaction.commitRetaining();
        row.state = kind.stateAfter;
        return Step::Advanced;
    } catch (const std::exception &error) {
        failed();
        if (!askToGoOn(errorQuestion(kind.elaborationHead + idText(row) + QLatin1Char(')'),
                                     textOf(error))))
            return Step::Stop;
        return Step::Again;
    }
}

} // namespace outbound::portal
