/*
 * Builds and runs the video-row dialog. Here m_row only seeds the widgets: row() takes the link,
 * preview path, title and embedded code straight from them, while the id, listing and sent fields
 * pass through unchanged. The two choosers, like takeVideoFile and takePreviewImage, only check
 * the path's length before writing it into their edit; no file is read. playVideo opens the link
 * text as it stands, either as a web link or as a file resolved through paths(). confirm checks
 * the four fields' lengths in order and leaves the dialog open at the first refusal.
 */
#include "desk/media/TFormInsVarVideo.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/media/MediaFileDialog.h"
#include "desk/media/MediaShellOpen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace desk::media {

namespace {

constexpr int kTitleLength = 100;

// Both path edits are capped at the base dialog's kPathLength.
QLineEdit *pathEdit(QWidget *parent, const char *objectName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setMaxLength(MediaRowDialog::kPathLength);
    return edit;
}

} // namespace

TFormInsVarVideo::TFormInsVarVideo(const VideoRow &row, const MediaPaths &paths, QWidget *parent)
    : MediaRowDialog(QStringLiteral("FormInsVarVideo"), paths, parent), m_row(row)
{
    build();
    m_link->setText(m_row.link);
    m_preview->setText(m_row.previewPath);
    m_title->setText(m_row.title);
    m_code->setPlainText(m_row.embeddedCode);
}

void TFormInsVarVideo::build()
{
    m_link = pathEdit(this, "DBEditLINK_VIDEO");
    auto *chooseVideo = chooserButton("ButtonLINK_VIDEO");
    auto *play = new QToolButton(this);
    play->setObjectName(QStringLiteral("SpeedButtonPlayVideo"));
    play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    play->setToolTip(QStringLiteral("Esegui Video"));
    // The video chooser takes any file and opens at the current link, resolved, with the photo
    // folder; an empty choice means it was cancelled. The result of takeVideoFile is dropped,
    // since a refusal has already shown its message and left the edit as it was.
    connect(chooseVideo, &QToolButton::clicked, this, common::guarded([this] {
                const QString chosen = MediaFileDialog::chooseAnyFile(
                    this, paths().resolve(m_link->text()), paths().photoFolder());
                if (!chosen.isEmpty())
                    takeVideoFile(chosen);
            }));
    connect(play, &QToolButton::clicked, this, common::guarded([this] { playVideo(); }));

    m_preview = pathEdit(this, "DBEditPATH_IMAGE");
    auto *choosePreview = chooserButton("ButtonPATH_IMAGE");
    // As for the video, but the chooser offers images and the choice goes into the preview path.
    connect(choosePreview, &QToolButton::clicked, this, common::guarded([this] {
                const QString chosen = MediaFileDialog::chooseImage(
                    this, paths().resolve(m_preview->text()), paths().photoFolder());
                if (!chosen.isEmpty())
                    takePreviewImage(chosen);
            }));

    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("DBEditTITOLO"));
    m_title->setMaxLength(kTitleLength);

    m_code = new QPlainTextEdit(this);
    m_code->setObjectName(QStringLiteral("DBEditCODICE_EMBEDDED"));
    // The code isn't wrapped, and both scroll bars always show, so each line of the code stays one
    // line on screen.
    m_code->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_code->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_code->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next field instead of typing a tab into the code.
    m_code->setTabChangesFocus(true);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    auto *linkRow = new QHBoxLayout;
    linkRow->setSpacing(2);
    linkRow->addWidget(m_link, 1);
    linkRow->addWidget(chooseVideo);
    linkRow->addWidget(play);
    grid->addWidget(new QLabel(QStringLiteral("Percorso Video"), this), 0, 0);
    grid->addLayout(linkRow, 0, 1);
    grid->addWidget(keepOriginalBox(), 1, 1);
    auto *previewRow = new QHBoxLayout;
    previewRow->setSpacing(2);
    previewRow->addWidget(m_preview, 1);
    previewRow->addWidget(choosePreview);
    grid->addWidget(new QLabel(QStringLiteral("Percorso Immagine di Anteprima"), this), 2, 0);
    grid->addLayout(previewRow, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Titolo"), this), 3, 0);
    grid->addWidget(m_title, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Codice Embedded"), this), 4, 0, Qt::AlignTop);
    grid->addWidget(m_code, 4, 1);
    // Only the code row takes the spare height of the grid.
    grid->setRowStretch(4, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addLayout(grid, 1);
    layout->addLayout(buttonRow());
    setFixedSize(606, 377);
}

VideoRow TFormInsVarVideo::row() const
{
    // Every field the dialog doesn't edit comes from the row it was given.
    VideoRow row = m_row;
    row.link = m_link->text();
    row.previewPath = m_preview->text();
    row.title = m_title->text();
    row.embeddedCode = m_code->toPlainText();
    return row;
}

bool TFormInsVarVideo::takePath(QLineEdit *edit, const QString &caption, const QString &path)
{
    // Checked before it is shown: the edit would cut a longer path silently.
    if (!checkField(edit, caption, path, kPathLength))
        return false;
    // The edit changes only after the check, so a refused path leaves its former text.
    edit->setText(path);
    return true;
}

bool TFormInsVarVideo::takeVideoFile(const QString &path)
{
    return takePath(m_link, QStringLiteral("Percorso Video"), path);
}

bool TFormInsVarVideo::takePreviewImage(const QString &path)
{
    return takePath(m_preview, QStringLiteral("Percorso Immagine di Anteprima"), path);
}

bool TFormInsVarVideo::playVideo()
{
    const QString text = m_link->text();
    // A web link is handed on as it stands; any other text is taken as a path and resolved first.
    // The result is true only when something was handed to the desktop.
    if (MediaShellOpen::isWebLink(text))
        return MediaShellOpen::openFileOrLink(text);
    return MediaShellOpen::openFile(paths().resolve(text));
}

void TFormInsVarVideo::confirm()
{
    // The fields are checked in the order of this table, and each refusal names its field and is
    // reported on its widget.
    const struct {
        QString caption;
        QString text;
        int maxLength;
        QWidget *field;
    } fields[] = {
        {QStringLiteral("Percorso Video"), m_link->text(), kPathLength, m_link},
        {QStringLiteral("Percorso Immagine di Anteprima"), m_preview->text(), kPathLength,
         m_preview},
        {QStringLiteral("Titolo"), m_title->text(), kTitleLength, m_title},
        {QStringLiteral("Codice Embedded"), m_code->toPlainText(), 0, m_code},
    };
    for (const auto &field : fields) {
        // The first refused field ends confirm with the dialog still open.
        if (!checkField(field.field, field.caption, field.text, field.maxLength))
            return;
    }
    accept();
}

} // namespace desk::media
