#pragma once

#include <QString>

namespace outbound::portal {

// A photo as the publication uploads it (PreparePhotoForUpload): only JPEG files (".jpg",
// ".jpeg", letter case aside) are taken. A photo wider than 640 pixels travels as a copy 640
// pixels wide, its height in proportion (rounded half to even), pixels dropped or repeated
// rather than blended, saved as JPEG of quality 70; a narrower one as an unchanged copy. The
// copy lies in the user's private temporary folder and is deleted when this goes.
// A photo that is not a JPEG, cannot be read, or cannot be copied gives no copy (empty path).
class PhotoForUpload {
public:
    explicit PhotoForUpload(const QString &photoPath);
    ~PhotoForUpload();
    PhotoForUpload(const PhotoForUpload &) = delete;
    PhotoForUpload &operator=(const PhotoForUpload &) = delete;

    // Empty: the photo cannot be sent.
    const QString &path() const { return m_path; }

    static constexpr int kMaxWidth = 640;
    static constexpr int kJpegQuality = 70;

    // The copy's height for a photo of `width` × `height` pixels made 640 wide.
    static int scaledHeight(int width, int height);

private:
    QString m_path;
};

} // namespace outbound::portal
