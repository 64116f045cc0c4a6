/*
 * Builds the parts the photo and video dialogs share and leaves the fields to the subclasses. The
 * box is set in the first showEvent, not in the constructor, because keptPath() is pure virtual
 * and reads fields that the subclass sets up only after this constructor has run. m_shown keeps a
 * later show from overwriting what the user ticked. Conferma runs the subclass's confirm() wrapped
 * in common::guarded, while Annulla rejects directly.
 */
#include "desk/media/MediaRowDialog.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/Prompter.h"
#include "desk/common/WindowLook.h"
#include "desk/media/MediaFieldCheck.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace desk::media {

MediaRowDialog::MediaRowDialog(const QString &objectName, const MediaPaths &paths, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_paths(paths)
{
    setObjectName(objectName);
    common::applyWindowLook(this);
    m_keepOriginal = new QCheckBox(QStringLiteral("Mantieni Percorso Originale"), this);
    m_keepOriginal->setObjectName(QStringLiteral("CheckBoxMantieniPercorsoOriginale"));
}

bool MediaRowDialog::keepOriginalPath() const
{
    return m_keepOriginal->isChecked();
}

void MediaRowDialog::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        // The path is read as the row holds it at the first show; after that, only the user
        // changes the box.
        m_keepOriginal->setChecked(m_paths.keepsOriginalPath(keptPath()));
    }
    QDialog::showEvent(event);
}

QHBoxLayout *MediaRowDialog::buttonRow()
{
    auto *confirmButton = new QPushButton(QStringLiteral("Conferma"), this);
    confirmButton->setObjectName(QStringLiteral("ButtonConferma"));
    confirmButton->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    cancelButton->setObjectName(QStringLiteral("ButtonAnnulla"));
    connect(confirmButton, &QPushButton::clicked, this, common::guarded([this] { confirm(); }));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(confirmButton);
    row->addWidget(cancelButton);
    return row;
}

QToolButton *MediaRowDialog::chooserButton(const char *objectName)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(objectName));
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Scegli il file"));
    return button;
}

bool MediaRowDialog::refuse(QWidget *field, const QString &text)
{
    common::prompter().error(windowTitle(), text);
    field->setFocus();
    // Always false, so a check can end with return refuse(field, text) and confirm() can chain
    // checks with &&.
    return false;
}

bool MediaRowDialog::checkField(QWidget *field, const QString &caption, const QString &text,
                                int maxLength)
{
    const QString problem = MediaFieldCheck::problem(caption, text, maxLength);
    // An empty problem means the row can hold the text; otherwise the message is shown, the focus
    // goes back to the field and false is returned.
    return problem.isEmpty() || refuse(field, problem);
}

} // namespace desk::media
