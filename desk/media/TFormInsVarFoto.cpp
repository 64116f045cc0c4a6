/*
 * Builds and runs the photo-row dialog. The constructor copies the row into m_row, lays out the
 * fields and shows the row's values. m_row holds the file data, which only takeFile changes (path,
 * bytes, height, width); the caption and the two flags stay in their widgets until row() merges
 * them into a copy. takeFile checks the path's length, resolves it through paths() and refuses a
 * missing or unreadable file, and both the chooser and confirm go through it. The dialog is
 * accepted only when the path and the caption pass their checks.
 */
#include "desk/media/TFormInsVarFoto.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/media/MediaFileDialog.h"
#include "desk/media/MediaSizeText.h"
#include "desk/media/PhotoFileInfo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace desk::media {

namespace {

constexpr int kCaptionLength = 255;

// The byte and pixel fields are shown, never edited: right-aligned, read-only and out of the focus
// chain.
QLineEdit *readOnlyEdit(QWidget *parent, const char *objectName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus); // skipped by Tab
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(110);
    return edit;
}

// The row stores its flags as the text "S" or "N".
QString flagText(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

// A larger size is clamped, e.g. 3,000,000,000 bytes is stored as 2,147,483,647.
std::optional<qint32> storedBytes(qint64 bytes)
{
    // The column is a 32-bit integer; no photo comes near 2 GB.
    return qint32(std::min<qint64>(bytes, std::numeric_limits<qint32>::max()));
}

} // namespace

TFormInsVarFoto::TFormInsVarFoto(const PhotoRow &row, const MediaPaths &paths, QWidget *parent)
    : MediaRowDialog(QStringLiteral("FormInsVarFoto"), paths, parent), m_row(row)
{
    // build must come first: every widget pointer is null until it has run.
    build();
    m_path->setText(m_row.path);
    m_caption->setText(m_row.caption);
    m_main->setChecked(m_row.isMain());
    m_floorPlan->setChecked(m_row.isFloorPlan());
    showSizes();
}

void TFormInsVarFoto::build()
{
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("DBEditPATH_IMAGE"));
    m_path->setMaxLength(kPathLength);
    auto *choose = chooserButton("ButtonPATH_IMAGE");
    connect(choose, &QToolButton::clicked, this, common::guarded([this] { chooseFile(); }));

    m_bytes = readOnlyEdit(this, "DBEdit1");
    m_height = readOnlyEdit(this, "DBEdit2");
    m_width = readOnlyEdit(this, "DBEdit3");

    m_caption = new QLineEdit(this);
    m_caption->setObjectName(QStringLiteral("DBEditDIDASCALIA"));
    m_caption->setMaxLength(kCaptionLength);

    m_main = new QCheckBox(QStringLiteral("Principale"), this);
    m_main->setObjectName(QStringLiteral("DBEditPRINCIPALE"));
    m_floorPlan = new QCheckBox(QStringLiteral("Planimetria"), this);
    m_floorPlan->setObjectName(QStringLiteral("DBEditPLANIMETRIA"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(2);
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(choose);
    auto *pathLabel = new QLabel(QStringLiteral("Percorso"), this);
    pathLabel->setBuddy(m_path);
    grid->addWidget(pathLabel, 0, 0);
    grid->addLayout(pathRow, 0, 1);
    grid->addWidget(keepOriginalBox(), 1, 1);

    auto *sizes = new QHBoxLayout;
    sizes->setSpacing(8);
    sizes->addWidget(m_bytes);
    sizes->addSpacing(12);
    sizes->addWidget(new QLabel(QStringLiteral("Altezza (px)"), this));
    sizes->addWidget(m_height);
    sizes->addSpacing(12);
    sizes->addWidget(new QLabel(QStringLiteral("Larghezza (px)"), this));
    sizes->addWidget(m_width);
    sizes->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Peso in Kb"), this), 2, 0);
    grid->addLayout(sizes, 2, 1);

    auto *captionLabel = new QLabel(QStringLiteral("Didascalia"), this);
    captionLabel->setBuddy(m_caption);
    grid->addWidget(captionLabel, 3, 0);
    grid->addWidget(m_caption, 3, 1);

    auto *flags = new QHBoxLayout;
    flags->addWidget(m_main);
    flags->addSpacing(24);
    flags->addWidget(m_floorPlan);
    flags->addStretch(1);
    grid->addLayout(flags, 4, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttonRow());
    setFixedSize(606, 256);
}

PhotoRow TFormInsVarFoto::row() const
{
    // Starting from m_row carries over every field the dialog doesn't edit; the path also comes
    // from m_row, which confirm brings in line with the edit before accepting.
    PhotoRow row = m_row;
    row.caption = m_caption->text();
    row.main = flagText(m_main);
    row.floorPlan = flagText(m_floorPlan);
    return row;
}

bool TFormInsVarFoto::takeFile(const QString &path)
{
    // The length is checked before the file is looked at, so an overlong path is refused with
    // checkField's message and the file is never read.
    if (!checkField(m_path, QStringLiteral("Percorso"), path, kPathLength))
        return false;
    // Only the lookup uses the resolved file; the row keeps the path as given.
    const PhotoFileInfo info = PhotoFileInfo::read(paths().resolve(path));
    if (!info.exists)
        return refuse(m_path, QStringLiteral("Il file indicato non esiste:\r") + path);
    if (!info.isImage)
        return refuse(m_path,
                      QStringLiteral("Il file indicato non è un'immagine leggibile:\r") + path);
    // The row changes only after both checks have passed, so a refused file leaves the former path
    // and sizes in place.
    m_row.path = path;
    m_row.bytes = storedBytes(info.bytes);
    m_row.height = info.pixels.height();
    m_row.width = info.pixels.width();
    m_path->setText(path);
    showSizes();
    return true;
}

void TFormInsVarFoto::chooseFile()
{
    const QString chosen =
        MediaFileDialog::chooseImage(this, paths().resolve(m_path->text()), paths().photoFolder());
    // An empty result means the chooser was cancelled.
    if (chosen.isEmpty())
        return;
    // On a refusal the edit shows the last accepted path again, which also drops any text typed
    // into it since.
    if (!takeFile(chosen))
        m_path->setText(m_row.path);
}

void TFormInsVarFoto::showSizes()
{
    // A size the row doesn't have reaches MediaSizeText as an empty QVariant.
    m_bytes->setText(MediaSizeText::kilobytes(m_row.bytes ? QVariant(*m_row.bytes) : QVariant()));
    m_height->setText(MediaSizeText::pixels(m_row.height ? QVariant(*m_row.height) : QVariant()));
    m_width->setText(MediaSizeText::pixels(m_row.width ? QVariant(*m_row.width) : QVariant()));
}

void TFormInsVarFoto::confirm()
{
    // A path typed (or pasted) rather than chosen is checked like a chosen one.
    const QString typed = m_path->text();
    // An unchanged path skips takeFile, so a row whose stored file can no longer be found can
    // still be confirmed with a new caption or flags.
    if (typed != m_row.path) {
        // An emptied edit clears the row's path without any file check.
        if (typed.isEmpty())
            m_row.path.clear();
        else if (!takeFile(typed))
            return;
    }
    // On a refused caption the dialog stays open.
    if (checkField(m_caption, QStringLiteral("Didascalia"), m_caption->text(), kCaptionLength))
        accept();
}

} // namespace desk::media
