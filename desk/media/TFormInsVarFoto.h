#pragma once

#include "desk/media/MediaRowDialog.h"
#include "desk/media/PhotoRow.h"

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
class TFormInsVarFoto : public MediaRowDialog {
    Q_OBJECT

public:
    TFormInsVarFoto(const PhotoRow &row, const MediaPaths &paths, QWidget *parent = nullptr);

    // The row with the changes made in the dialog.
    PhotoRow row() const;

    // Takes a chosen file (what the "..." chooser does with its choice). False, after an
    // error message, when the file is refused.
    bool takeFile(const QString &path);

protected:
    QString keptPath() const override { return m_row.path; }
    void confirm() override;

private:
    void build();
    void chooseFile();
    void showSizes();

    PhotoRow m_row;

    QLineEdit *m_path = nullptr;
    QLineEdit *m_bytes = nullptr;
    QLineEdit *m_height = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_caption = nullptr;
    QCheckBox *m_main = nullptr;
    QCheckBox *m_floorPlan = nullptr;
};

} // namespace desk::media
