#pragma once

#include <QString>

namespace desk::media {

// Where listing media lie, and how a stored path reaches its file.
//
// Rows written by the Windows installation hold Windows paths under the photo folder of that
// installation ("C:\Programmi\Zelk\Foto\00000042\casa.jpg"). When that old folder is
// configured as the legacy prefix, such a path resolves to the same file below the current
// photo folder ("<photo folder>/00000042/casa.jpg"): the prefix matches in any letter case,
// either separator, and the rest of the path keeps its spelling with "\" turned into "/". The
// stored text itself is never rewritten by resolving; a row takes a new path only when its
// dialog copies the file into the listing's folder.
//
// The legacy prefix is kept in the program's settings under "Percorsi/Percorso Foto Windows"
// (empty: no rows from a Windows installation to find).
class MediaPaths {
public:
    MediaPaths() = default;
    // A photo folder with or without a final "/".
    explicit MediaPaths(const QString &photoFolder, const QString &legacyPrefix = {});

    // The photo folder of the main window and the legacy prefix of the settings.
    static MediaPaths current();

    static constexpr const char *kLegacyPrefixKey = "Percorsi/Percorso Foto Windows";

    // Without a final "/".
    const QString &photoFolder() const { return m_photoFolder; }
    const QString &legacyPrefix() const { return m_legacyPrefix; }

    // The folder of a listing (listingMediaFolder), ending with "/".
    QString listingFolder(qint64 listingId) const;

    // The local path of the file a stored path names (see above); any other path unchanged.
    QString resolve(const QString &storedPath) const;

    // True when the path names something inside the photo folder, letter case aside. The
    // folder must end at a separator: /srv/Foto2/x.jpg is not inside /srv/Foto.
    bool isUnderPhotoFolder(const QString &path) const;

    // How a photo or video dialog sets "Mantieni Percorso Originale" when shown: ticked
    // exactly when the row's path is not empty and its file does not lie in the photo folder,
    // so that confirming leaves a file kept elsewhere where it is and copies the photo
    // folder's own files into the listing's folder.
    bool keepsOriginalPath(const QString &storedPath) const;

private:
    QString m_photoFolder;
    QString m_legacyPrefix;
};

} // namespace desk::media
