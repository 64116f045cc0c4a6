/*
 * Builds the listing editor's photo and video page as two scrolling sections, each a read-only
 * grid over its table model, with a navigator, a preview and command buttons. Rows are read
 * through a fresh ListingMediaStore on the editor's transaction each time a grid reloads, and the
 * current row is found again by ID, else by its old index. An edit runs a dialog on a copy of the
 * row, brings the chosen files into the listing's folder, writes the row, reloads the grid and
 * emits modified(). Every command needs m_listingId set by openListing(), and the buttons follow
 * m_open and whether the grids have rows.
 */
#include "desk/media/ListingMediaPage.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/Prompter.h"
#include "desk/media/ListingMediaStore.h"
#include "desk/media/MediaFileCopy.h"
#include "desk/media/MediaNavigator.h"
#include "desk/media/MediaPreview.h"
#include "desk/media/MediaShellOpen.h"
#include "desk/media/PhotoTableModel.h"
#include "desk/media/TFormAnteprimaFoto.h"
#include "desk/media/TFormInsVarFoto.h"
#include "desk/media/TFormInsVarVideo.h"
#include "desk/media/VideoTableModel.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace desk::media {

using common::prompter;

namespace {

// Pixel width given to the photo path and caption columns and to every video column.
constexpr int kWideColumn = 300;

// Read-only grid that selects one whole row at a time; each row is the font's height plus 6
// pixels, so a 14-pixel font gives 20-pixel rows.
QTableView *galleryGrid(QWidget *parent, const char *objectName, QAbstractItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(objectName));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}

// The tag is kept as the dynamic property "Tag": the Modifica buttons get 1, all the others 0.
QPushButton *commandButton(QWidget *parent, const char *objectName, const QString &caption, int tag)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setProperty("Tag", tag);
    return button;
}

// -1 when the grid has no current index; callers pass this on as a fallback row, and selectRow()
// clamps it to the first row.
int currentRowOf(const QTableView *grid)
{
    const QModelIndex index = grid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// Clamps the row into the model's range, so a fallback past the end after a delete lands on the
// new last row (row 4 of a grid now holding 4 rows becomes row 3); with no rows nothing is
// selected.
void selectRow(QTableView *grid, int row)
{
    const int count = grid->model()->rowCount();
    if (count == 0)
        return;
    row = std::clamp(row, 0, count - 1);
    grid->setCurrentIndex(grid->model()->index(row, 0));
    grid->scrollTo(grid->currentIndex());
}

} // namespace

// build() must run before updateButtons(), which uses the buttons; m_open is still false here, so
// every command stays disabled until openListing().
ListingMediaPage::ListingMediaPage(platform::db::Transaction &transaction, const MediaPaths &paths,
                                   QWidget *parent)
    : QWidget(parent), m_transaction(transaction), m_paths(paths)
{
    setObjectName(QStringLiteral("TabSheetFotoVideo"));
    build();
    updateButtons();
}

ListingMediaPage::~ListingMediaPage() = default;

void ListingMediaPage::build()
{
    // The two sections scroll: their height would otherwise set the listing editor's minimum
    // above what a 1024 × 768 screen's main window gives it, and its frame would cut its
    // buttons off.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBoxFotoVideo"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's size and only scrolls once the viewport is smaller than
    // the sections' minimum.
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);
    // Equal stretch: the photo and video sections share the extra height evenly.
    layout->addWidget(buildPhotoSection(), 1);
    layout->addWidget(buildVideoSection(), 1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

QWidget *ListingMediaPage::buildPhotoSection()
{
    auto *section = new QWidget(this);
    // The models belong to the page, the grids and buttons to their section widget.
    m_photoModel = new PhotoTableModel(this);
    m_photoGrid = galleryGrid(section, "DBGridFoto", m_photoModel);
    m_photoGrid->setColumnWidth(PhotoTableModel::Percorso, kWideColumn);
    m_photoGrid->setColumnWidth(PhotoTableModel::Didascalia, kWideColumn);
    auto *navigator = new MediaNavigator(m_photoGrid, section);
    navigator->setObjectName(QStringLiteral("DBNavigatorFoto"));

    m_insertPhoto = commandButton(section, "ButtonInsFoto", QStringLiteral("Inserisci"), 0);
    m_modifyPhoto = commandButton(section, "ButtonModFoto", QStringLiteral("Modifica"), 1);
    m_deletePhoto = commandButton(section, "ButtonEliminaFoto", QStringLiteral("Elimina"), 0);
    m_fullPreview =
        commandButton(section, "ButtonAnteprimaCompleto", QStringLiteral("Anteprima Completo"), 0);
    // The button handlers run through common::guarded, like every handler on this page.
    connect(m_insertPhoto, &QPushButton::clicked, this,
            common::guarded([this] { editPhoto(false); }));
    connect(m_modifyPhoto, &QPushButton::clicked, this,
            common::guarded([this] { editPhoto(true); }));
    connect(m_deletePhoto, &QPushButton::clicked, this, common::guarded([this] { deletePhoto(); }));
    connect(m_fullPreview, &QPushButton::clicked, this,
            common::guarded([this] { showFullPreview(); }));

    m_photoPreview = new MediaPreview(section);
    m_photoPreview->setObjectName(QStringLiteral("ImgView32Foto"));
    connect(m_photoPreview, &MediaPreview::doubleClicked, this, common::guarded([this] {
                // A double click opens the current photo's file, its stored path resolved through
                // m_paths, with the shell.
                if (const PhotoRow *photo = currentPhoto())
                    openPreviewFile(photo->path);
            }));
    // Connected after setModel(), because the grid's selection model only exists from then; any
    // move of the current row refreshes the preview and the buttons.
    connect(m_photoGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        common::runGuarded([this] {
            showPhotoPreview();
            updateButtons();
        });
    });

    auto *commands = new QHBoxLayout;
    commands->addWidget(navigator);
    commands->addStretch(1);
    commands->addWidget(m_insertPhoto);
    commands->addWidget(m_modifyPhoto);
    commands->addWidget(m_deletePhoto);

    auto *grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Elenco Foto:"), section), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Anteprima:"), section), 0, 1);
    grid->addWidget(m_photoGrid, 1, 0);
    grid->addWidget(m_photoPreview, 1, 1);
    grid->addLayout(commands, 2, 0);
    // Only the photo section has the full preview, in the preview's column below it.
    grid->addWidget(m_fullPreview, 2, 1);
    // A 3:1 stretch gives the grid three quarters of the section's width and the preview one
    // quarter.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    return section;
}

QWidget *ListingMediaPage::buildVideoSection()
{
    auto *section = new QWidget(this);
    m_videoModel = new VideoTableModel(this);
    m_videoGrid = galleryGrid(section, "DBGridVideo", m_videoModel);
    for (int column = 0; column < VideoTableModel::ColumnCount; ++column)
        m_videoGrid->setColumnWidth(column, kWideColumn);
    auto *navigator = new MediaNavigator(m_videoGrid, section);
    navigator->setObjectName(QStringLiteral("DBNavigatorVideo"));

    m_insertVideo = commandButton(section, "ButtonInsVideo", QStringLiteral("Inserisci"), 0);
    m_modifyVideo = commandButton(section, "ButtonModVideo", QStringLiteral("Modifica"), 1);
    m_deleteVideo = commandButton(section, "ButtonEliminaVideo", QStringLiteral("Elimina"), 0);
    connect(m_insertVideo, &QPushButton::clicked, this,
            common::guarded([this] { editVideo(false); }));
    connect(m_modifyVideo, &QPushButton::clicked, this,
            common::guarded([this] { editVideo(true); }));
    connect(m_deleteVideo, &QPushButton::clicked, this, common::guarded([this] { deleteVideo(); }));

    m_videoPreview = new MediaPreview(section);
    m_videoPreview->setObjectName(QStringLiteral("ImgView32Video"));
    connect(m_videoPreview, &MediaPreview::doubleClicked, this, common::guarded([this] {
                // The video preview opens previewPath, not the video's link.
                if (const VideoRow *video = currentVideo())
                    openPreviewFile(video->previewPath);
            }));
    connect(m_videoGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        common::runGuarded([this] {
            showVideoPreview();
            updateButtons();
        });
    });

    auto *commands = new QHBoxLayout;
    commands->addWidget(navigator);
    commands->addStretch(1);
    commands->addWidget(m_insertVideo);
    commands->addWidget(m_modifyVideo);
    commands->addWidget(m_deleteVideo);

    auto *grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Elenco Video:"), section), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Anteprima:"), section), 0, 1);
    grid->addWidget(m_videoGrid, 1, 0);
    grid->addWidget(m_videoPreview, 1, 1);
    grid->addLayout(commands, 2, 0);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    return section;
}

// m_open becomes true even for ID 0, so Inserisci is enabled and then refused by listingStored();
// ID 0 finds no row to keep, so each grid starts on its first row.
void ListingMediaPage::openListing(qint32 savedListingId)
{
    m_listingId = savedListingId;
    m_open = true;
    reloadPhotos(0);
    reloadVideos(0);
}

// The IDs are copied out before reloading, because setRows() replaces the vectors the row pointers
// point into; a row that no longer exists, as after a rollback, is replaced by whatever now stands
// at its old index.
void ListingMediaPage::reload()
{
    const PhotoRow *photo = currentPhoto();
    const VideoRow *video = currentVideo();
    const qint32 photoId = photo ? photo->id : 0;
    const qint32 videoId = video ? video->id : 0;
    reloadPhotos(photoId, currentRowOf(m_photoGrid));
    reloadVideos(videoId, currentRowOf(m_videoGrid));
}

bool ListingMediaPage::hasPhotos() const
{
    return !m_photoModel->rows().empty();
}

const std::vector<PhotoRow> &ListingMediaPage::photos() const
{
    return m_photoModel->rows();
}

const std::vector<VideoRow> &ListingMediaPage::videos() const
{
    return m_videoModel->rows();
}

// Points into the model's vector, so it is valid only until that grid's next reload.
const PhotoRow *ListingMediaPage::currentPhoto() const
{
    const int row = currentRowOf(m_photoGrid);
    return row >= 0 && row < int(photos().size()) ? &photos()[std::size_t(row)] : nullptr;
}

const VideoRow *ListingMediaPage::currentVideo() const
{
    const int row = currentRowOf(m_videoGrid);
    return row >= 0 && row < int(videos().size()) ? &videos()[std::size_t(row)] : nullptr;
}

// Walks up through the parents and takes the caption of the nearest ChildForm, else the window's.
QString ListingMediaPage::title() const
{
    // The editor is a child form inside the main window: its own caption, not the main
    // window's, titles the messages.
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (qobject_cast<common::ChildForm *>(widget))
            return widget->windowTitle();
    }
    return window()->windowTitle();
}

// A new store on the shared transaction sees the page's own rows not yet committed. When currentId
// is not found (rowOf below 0), fallbackRow is used, clamped by selectRow().
void ListingMediaPage::reloadPhotos(qint32 currentId, int fallbackRow)
{
    ListingMediaStore store(m_transaction);
    m_photoModel->setRows(store.photos(m_listingId));
    const int row = m_photoModel->rowOf(currentId);
    selectRow(m_photoGrid, row >= 0 ? row : fallbackRow);
    showPhotoPreview();
    updateButtons();
}

void ListingMediaPage::reloadVideos(qint32 currentId, int fallbackRow)
{
    ListingMediaStore store(m_transaction);
    m_videoModel->setRows(store.videos(m_listingId));
    const int row = m_videoModel->rowOf(currentId);
    selectRow(m_videoGrid, row >= 0 ? row : fallbackRow);
    showVideoPreview();
    updateButtons();
}

// Inserisci needs only an open listing; Modifica, Elimina and Anteprima Completo also need a row
// in their grid.
void ListingMediaPage::updateButtons()
{
    const bool photos = m_open && hasPhotos();
    m_insertPhoto->setEnabled(m_open);
    m_modifyPhoto->setEnabled(photos);
    m_deletePhoto->setEnabled(photos);
    m_fullPreview->setEnabled(photos);
    const bool videos = m_open && !m_videoModel->rows().empty();
    m_insertVideo->setEnabled(m_open);
    m_modifyVideo->setEnabled(videos);
    m_deleteVideo->setEnabled(videos);
}

void ListingMediaPage::showPhotoPreview()
{
    const PhotoRow *photo = currentPhoto();
    // With no current row the preview gets an empty path.
    m_photoPreview->showFile(photo ? m_paths.resolve(photo->path) : QString());
}

void ListingMediaPage::showVideoPreview()
{
    const VideoRow *video = currentVideo();
    m_videoPreview->showFile(video ? m_paths.resolve(video->previewPath) : QString());
}

void ListingMediaPage::openPreviewFile(const QString &storedPath)
{
    MediaShellOpen::openFile(m_paths.resolve(storedPath));
}

// ID 0 is a listing never saved, so its rows would have no listing to point to: the user is told
// and the editor is asked to show its main page.
bool ListingMediaPage::listingStored()
{
    if (m_listingId != 0)
        return true;
    prompter().error(title(), QStringLiteral("Operazione non possibile ora"));
    emit mainPageWanted();
    return false;
}

// Empty paths and web links are left as they are. Copied and Present swap in result.path, InFolder
// keeps the path it has, and Failed asks the user: Yes keeps the original path and returns true,
// No (the default) cancels.
bool ListingMediaPage::bringIntoFolder(QString &storedPath)
{
    if (storedPath.isEmpty() || MediaShellOpen::isWebLink(storedPath))
        return true;
    // Only used to name the folder in the failure message.
    const QString folder = m_paths.listingFolder(m_listingId);
    const MediaFileCopy::Result result =
        MediaFileCopy::intoFolder(m_paths.resolve(storedPath), m_paths.photoFolder(), m_listingId);
    switch (result.outcome) {
    case MediaFileCopy::Outcome::Copied:
    case MediaFileCopy::Outcome::Present:
        storedPath = result.path;
        return true;
    case MediaFileCopy::Outcome::InFolder:
        return true;
    case MediaFileCopy::Outcome::Failed:
        break;
    }
    return prompter().askYesNo(
        title(),
        QStringLiteral("Impossibile copiare il file\r%1\rnella cartella dell'annuncio\r%2:\r%3"
                       "\r\rMantenere il percorso originale del file? Con No l'operazione "
                       "viene annullata.")
            .arg(storedPath, folder, result.error),
        common::Reply::No, common::MessageIcon::Warning);
}

// The dialog works on a copy, so Cancel changes neither the grid nor the store; a new photo starts
// with only its listing ID set.
void ListingMediaPage::editPhoto(bool modify)
{
    if (!listingStored())
        return;
    PhotoRow row;
    if (modify) {
        const PhotoRow *current = currentPhoto();
        if (!current)
            return;
        row = *current;
    } else {
        row.listingId = m_listingId;
    }
    TFormInsVarFoto dialog(row, m_paths, this);
    dialog.setWindowTitle(modify ? QStringLiteral("Modifica Foto")
                                 : QStringLiteral("Inserimento Foto"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    PhotoRow edited = dialog.row();
    // Unless the dialog keeps the original path, the file is copied into the listing's folder
    // first; cancelling after a failed copy stores nothing.
    if (!dialog.keepOriginalPath() && !bringIntoFolder(edited.path))
        return;

    ListingMediaStore store(m_transaction);
    if (modify) {
        // false means the row was deleted meanwhile: the grid is read again and lands on the same
        // index.
        if (!store.updatePhoto(edited)) {
            prompter().error(title(), QStringLiteral("La foto non esiste più: è stata "
                                                     "eliminata nel frattempo."));
            reloadPhotos(0, currentRowOf(m_photoGrid));
            return;
        }
    } else {
        // The new row's ID is taken so that reloadPhotos() selects it.
        edited.id = store.insertPhoto(edited);
    }
    reloadPhotos(edited.id);
    emit modified();
}

void ListingMediaPage::deletePhoto()
{
    const PhotoRow *current = currentPhoto();
    if (!current)
        return;
    // ID and row are read before the prompt; after the delete the reload finds no ID, so the old
    // index is clamped: deleting row 3 of 4 selects the new row 2.
    const qint32 id = current->id;
    const int row = currentRowOf(m_photoGrid);
    if (!prompter().askYesNo(title(),
                             QStringLiteral("Conferma l'Eliminazione dell'Immagine corrente?"),
                             common::Reply::No, common::MessageIcon::Warning))
        return;
    ListingMediaStore(m_transaction).deletePhoto(id);
    reloadPhotos(0, row);
    emit modified();
}

void ListingMediaPage::editVideo(bool modify)
{
    if (!listingStored())
        return;
    VideoRow row;
    if (modify) {
        const VideoRow *current = currentVideo();
        if (!current)
            return;
        row = *current;
    } else {
        row.listingId = m_listingId;
    }
    TFormInsVarVideo dialog(row, m_paths, this);
    dialog.setWindowTitle(modify ? QStringLiteral("Modifica Video")
                                 : QStringLiteral("Inserimento Video"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    VideoRow edited = dialog.row();
    // The link is brought in before the preview image, and a cancel on the link skips the
    // preview's copy.
    if (!dialog.keepOriginalPath() &&
        (!bringIntoFolder(edited.link) || !bringIntoFolder(edited.previewPath)))
        return;

    ListingMediaStore store(m_transaction);
    if (modify) {
        if (!store.updateVideo(edited)) {
            prompter().error(title(), QStringLiteral("Il video non esiste più: è stato "
                                                     "eliminato nel frattempo."));
            reloadVideos(0, currentRowOf(m_videoGrid));
            return;
        }
    } else {
        // The ID returned by the insert selects the new video on reload.
        edited.id = store.insertVideo(edited);
    }
    reloadVideos(edited.id);
    emit modified();
}

void ListingMediaPage::deleteVideo()
{
    const VideoRow *current = currentVideo();
    if (!current)
        return;
    const qint32 id = current->id;
    // As for photos, the row index kept here is where the selection lands after the delete.
    const int row = currentRowOf(m_videoGrid);
    if (!prompter().askYesNo(title(), QStringLiteral("Conferma l'Eliminazione del Video corrente?"),
                             common::Reply::No, common::MessageIcon::Warning))
        return;
    ListingMediaStore(m_transaction).deleteVideo(id);
    reloadVideos(0, row);
    emit modified();
}

void ListingMediaPage::showFullPreview()
{
    // Opens the full preview as a child form and hands it the reference, the photo rows in grid
    // order and the paths.
    auto *form = common::openChildForm<TFormAnteprimaFoto>();
    form->showListingPhotos(m_reference, photos(), m_paths);
}

} // namespace desk::media
