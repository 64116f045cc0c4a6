#pragma once

#include "desk/media/MediaPaths.h"
#include "desk/media/VideoRow.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace desk::media {

// The video dialog (object name "FormInsVarVideo"): edits one video row of the listing
// editor, as TFormInsVarFoto does a photo row. "Percorso Video" takes any file (or a typed
// address), "Percorso Immagine di Anteprima" a JPEG image; no sizes are taken. "Esegui Video"
// opens the video with the desktop's player when the text names a file that may be opened,
// or an http/https address; otherwise nothing happens (MediaShellOpen).
// "Mantieni Percorso Originale" follows the video's path when shown.
class TFormInsVarVideo : public QDialog {
    Q_OBJECT

public:
    TFormInsVarVideo(const VideoRow &row, const MediaPaths &paths, QWidget *parent = nullptr);

    VideoRow row() const;
    bool keepOriginalPath() const;

    // What the two "..." choosers do with their choice; false, after a message, for a path
    // the row cannot hold.
    bool takeVideoFile(const QString &path);
    bool takePreviewImage(const QString &path);
    // "Esegui Video"; true when something was handed to the desktop.
    bool playVideo();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    bool takePath(QLineEdit *edit, const QString &caption, const QString &path);
    void confirm();

    VideoRow m_row;
    MediaPaths m_paths;
    bool m_shown = false;

    QLineEdit *m_link = nullptr;
    QCheckBox *m_keepOriginal = nullptr;
    QLineEdit *m_preview = nullptr;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_code = nullptr;
};

} // namespace desk::media
