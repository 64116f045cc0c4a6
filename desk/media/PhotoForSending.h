#pragma once

#include <QString>

namespace desk::media {

// How a photo is prepared to travel with a message or an upload (PhotoForMail,
// PhotoForUpload): a photo wider than maxWidth travels as a copy maxWidth pixels wide, its
// height in proportion (rounded half to even, at least 1), pixels dropped or repeated rather
// than blended, saved as a JPEG of jpegQuality in a file of its own in the user's private
// temporary folder.
struct PhotoSendingRules {
    int maxWidth = 0;
    int jpegQuality = 0;
    // Only ".jpg" and ".jpeg" files (letter case aside) are taken; others give no photo.
    bool jpegOnly = false;
    // A photo no wider than maxWidth travels as a private copy of its file; otherwise as the
    // stored file itself.
    bool copyNarrow = false;
    // The scaled copy's name in the message; empty: the copy's own file name.
    QString scaledName;
};

// A photo prepared by its rules; a private copy is deleted when this object goes. A photo
// that cannot be read, or whose copy cannot be written, gives none (empty path).
class PhotoForSending {
public:
    PhotoForSending(const QString &photoPath, const PhotoSendingRules &rules);
    ~PhotoForSending();
    PhotoForSending(const PhotoForSending &) = delete;
    PhotoForSending &operator=(const PhotoForSending &) = delete;

    // The file to send; empty: none.
    const QString &path() const { return m_path; }
    // Its name in the message.
    const QString &attachmentName() const { return m_name; }
    // Whether path() is a copy of ours (deleted by the destructor).
    bool isTemporaryCopy() const { return m_temporary; }

    // The copy's height for a photo of `width` × `height` pixels made `maxWidth` wide.
    static int scaledHeight(int width, int height, int maxWidth);

private:
    QString m_path;
    QString m_name;
    bool m_temporary = false;
};

} // namespace desk::media
