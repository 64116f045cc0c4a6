#pragma once

#include "desk/media/MediaRowDialog.h"
#include "desk/media/VideoRow.h"

class QLineEdit;
class QPlainTextEdit;

namespace desk::media {

// The video dialog (object name "FormInsVarVideo"): edits one video row of the listing
// editor, as TFormInsVarFoto does a photo row. "Percorso Video" takes any file (or a typed
// address), "Percorso Immagine di Anteprima" a JPEG image; no sizes are taken. "Esegui Video"
// opens the video with the desktop's player when the text names a file that may be opened,
// or an http/https address; otherwise nothing happens (MediaShellOpen).
// "Mantieni Percorso Originale" follows the video's path when shown.
class TFormInsVarVideo : public MediaRowDialog {
    Q_OBJECT

public:
    TFormInsVarVideo(const VideoRow &row, const MediaPaths &paths, QWidget *parent = nullptr);

    VideoRow row() const;

    // What the two "..." choosers do with their choice; false, after a message, for a path
    // the row cannot hold.
    bool takeVideoFile(const QString &path);
    bool takePreviewImage(const QString &path);
    // "Esegui Video"; true when something was handed to the desktop.
    bool playVideo();

protected:
    QString keptPath() const override { return m_row.link; }
    void confirm() override;

private:
    void build();
    bool takePath(QLineEdit *edit, const QString &caption, const QString &path);

    VideoRow m_row;

    QLineEdit *m_link = nullptr;
    QLineEdit *m_preview = nullptr;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_code = nullptr;
};

} // namespace desk::media
