#include "desk/media/ListingMediaFolder.h"

#include "platform/files/ReplacingFile.h"

#include <QDir>
#include <QFile>

namespace desk::media {

namespace {

constexpr qint64 kChunk = 1 << 20;

} // namespace

QString listingMediaFolder(const QString &photoFolder, qint64 listingId)
{
    QString folder = photoFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("%1/").arg(listingId, 8, 10, QLatin1Char('0'));
}

platform::files::FolderHandle ListingMediaFolder::openPhotoFolder(const QString &photoFolder,
                                                                  QString *error)
{
    if (photoFolder.isEmpty()) {
        *error = QStringLiteral("la cartella delle foto non è impostata");
        return {};
    }
    QDir().mkpath(photoFolder); // when it cannot be made, opening it says why
    return platform::files::FolderHandle::open(photoFolder, error);
}

ListingMediaFolder ListingMediaFolder::open(const platform::files::FolderHandle &photoFolder,
                                            qint64 listingId)
{
    ListingMediaFolder out;
    if (!photoFolder.isOpen()) {
        out.m_error = QStringLiteral("la cartella delle foto non è aperta");
        return out;
    }
    out.m_folder = photoFolder.subfolder(
        QStringLiteral("%1").arg(listingId, 8, 10, QLatin1Char('0')), &out.m_error);
    return out;
}

bool ListingMediaFolder::isMediaName(const QString &name)
{
    return platform::files::FolderHandle::isSingleName(name) && !name.startsWith(QLatin1Char('.'));
}

bool ListingMediaFolder::storeCopy(const QString &source, const QString &name, QString *error) const
{
    if (!isMediaName(name)) {
        *error = QStringLiteral("«%1» non è un nome ammesso per un file della cartella "
                                "dell'annuncio")
                     .arg(name);
        return false;
    }
    if (!isOpen()) {
        *error = m_error;
        return false;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("il file «%1» non si legge: %2").arg(source, in.errorString());
        return false;
    }
    platform::files::ReplacingFile out(m_folder, name);
    if (!out.open()) {
        *error = out.errorString();
        return false;
    }
    for (;;) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty())
            break;
        if (out.write(chunk) != chunk.size()) {
            *error = out.errorString();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        *error = QStringLiteral("il file «%1» non si legge: %2").arg(source, in.errorString());
        return false;
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace desk::media
