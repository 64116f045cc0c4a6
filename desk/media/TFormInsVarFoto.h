#pragma once

#include "desk/media/MediaPaths.h"
#include "desk/media/PhotoRow.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace desk::media {

// The photo dialog (object name "FormInsVarFoto"): edits one photo row of the listing editor.
// The caller sets the caption ("Inserimento Foto", "Modifica Foto"), gives the row, shows the
// dialog modally and, on Accepted, takes row() and keepOriginalPath(); the dialog itself
// stores and copies nothing.
//
// "Percorso" takes a file through its "..." chooser or typed: a file that is not there or
// holds no image the program can read is refused with a message (the row keeps its former
// file and sizes); otherwise the row takes its path, its size in bytes and its pixel size.
// "Mantieni Percorso Originale" is set when shown (MediaPaths::keepsOriginalPath).
// "Conferma" (Enter) accepts; "Annulla", Escape and the close box reject.
class TFormInsVarFoto : public QDialog {
    Q_OBJECT

public:
    TFormInsVarFoto(const PhotoRow &row, const MediaPaths &paths, QWidget *parent = nullptr);

    // The row with the changes made in the dialog.
    PhotoRow row() const;
    bool keepOriginalPath() const;

    // Takes a chosen file (what the "..." chooser does with its choice). False, after an
    // error message, when the file is refused.
    bool takeFile(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void chooseFile();
    void confirm();
    void showSizes();
    bool refuse(QWidget *field, const QString &text);

    PhotoRow m_row;
    MediaPaths m_paths;
    bool m_shown = false;

    QLineEdit *m_path = nullptr;
    QCheckBox *m_keepOriginal = nullptr;
    QLineEdit *m_bytes = nullptr;
    QLineEdit *m_height = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_caption = nullptr;
    QCheckBox *m_main = nullptr;
    QCheckBox *m_floorPlan = nullptr;
};

} // namespace desk::media
