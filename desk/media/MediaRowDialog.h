#pragma once

#include "desk/media/MediaPaths.h"

#include <QDialog>

class QCheckBox;
class QHBoxLayout;
class QToolButton;

namespace desk::media {

// What the photo and video dialogs share: the window look; the box "Mantieni Percorso
// Originale", set once, when the dialog is first shown, from the path the row holds then
// (MediaPaths::keepsOriginalPath); the buttons "Conferma" (the default, Enter) and "Annulla"
// (Escape and the close box too); and the refusal of a field, its message first and then the
// focus back to it.
class MediaRowDialog : public QDialog {
    Q_OBJECT

public:
    // PATH_IMAGE and LINK_VIDEO: the longest path a row holds.
    static constexpr int kPathLength = 255;

    bool keepOriginalPath() const;

protected:
    MediaRowDialog(const QString &objectName, const MediaPaths &paths, QWidget *parent);

    // The path the box "Mantieni Percorso Originale" follows.
    virtual QString keptPath() const = 0;
    // "Conferma": checks the fields and accepts, or refuses one of them.
    virtual void confirm() = 0;

    void showEvent(QShowEvent *event) override;

    const MediaPaths &paths() const { return m_paths; }
    QCheckBox *keepOriginalBox() const { return m_keepOriginal; }
    // "Conferma" and "Annulla", to the right of the row.
    QHBoxLayout *buttonRow();
    // A file chooser button "...".
    QToolButton *chooserButton(const char *objectName);

    // Shows `text` in the error box and gives `field` the focus; false.
    bool refuse(QWidget *field, const QString &text);
    // MediaFieldCheck on `text`; false, after refusing `field`, when the row cannot hold it.
    bool checkField(QWidget *field, const QString &caption, const QString &text, int maxLength);

private:
    MediaPaths m_paths;
    bool m_shown = false;
    QCheckBox *m_keepOriginal = nullptr;
};

} // namespace desk::media
