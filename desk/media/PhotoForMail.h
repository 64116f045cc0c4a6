#pragma once

#include <QString>

namespace outbound::messaging {

// The listing's photo as it travels with an e-mail. A photo wider than 800 pixels is sent as
// a copy 800 pixels wide (pixels dropped, not averaged, height in proportion), stored as a
// JPEG of quality 25 in a file of its own in the user's private temporary folder and named
// "Foto.jpg" in the message, whatever the original's format; that copy is deleted when this
// object goes. A narrower photo is sent as the stored file itself, under its own name.
// A photo that cannot be read or written gives no attachment (empty path).
class PhotoForMail {
public:
    explicit PhotoForMail(const QString &photoPath);
    ~PhotoForMail();
    PhotoForMail(const PhotoForMail &) = delete;
    PhotoForMail &operator=(const PhotoForMail &) = delete;

    // The file to attach; empty: none.
    const QString &path() const { return m_path; }
    // Its name in the message.
    const QString &attachmentName() const { return m_name; }
    // Whether path() is a copy of ours (deleted by the destructor).
    bool isTemporaryCopy() const { return m_temporary; }

    static constexpr int kMaxWidth = 800;
    static constexpr int kJpegQuality = 25;

private:
    QString m_path;
    QString m_name;
    bool m_temporary = false;
};

} // namespace outbound::messaging
