/*
 * Builds the photo preview window: an icon-mode list over a PhotoThumbModel, filled a short while
 * after each request. showListingPhotos stores a copy of the rows and of the paths object and
 * restarts a single-shot timer. When the timer fires, fill resolves each row's file, resets the
 * model and maps decodeThumbnail over the files on the thread pool, handing each result to the
 * model by its row as it arrives. At most one decoding watcher is live: stopDecoding detaches and
 * cancels the previous one before each fill and in the destructor.
 */
#include "desk/media/TFormAnteprimaFoto.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/WindowLook.h"
#include "desk/media/MediaShellOpen.h"
#include "desk/media/PhotoThumbModel.h"

#include <QListView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>

namespace desk::media {

namespace {

constexpr int kFillDelayMs = 100;
constexpr int kGap = 4;

} // namespace

TFormAnteprimaFoto::TFormAnteprimaFoto(QWidget *parent)
    : ChildForm(QStringLiteral("FormAnteprimaFoto"), Placement::SizeAndPosition, {}, parent)
{
    setWindowTitle(QStringLiteral("Anteprima Foto"));
    resize(720, 520);

    m_model = new PhotoThumbModel(this);
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("ThumbView"));
    m_view->setModel(m_model);
    m_view->setViewMode(QListView::IconMode);
    m_view->setFlow(QListView::LeftToRight);
    m_view->setWrapping(true);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setMovement(QListView::Static);
    m_view->setSpacing(kGap);
    m_view->setIconSize(QSize(PhotoThumbModel::kMaxSide, PhotoThumbModel::kMaxSide));
    // A cell is the picture's side plus the gap on both sides wide, and leaves three text lines
    // for the caption below the picture; with a 16-pixel font that gives 208 x 248.
    m_view->setGridSize(QSize(PhotoThumbModel::kMaxSide + 2 * kGap,
                              PhotoThumbModel::kMaxSide + 3 * fontMetrics().height()));
    m_view->setUniformItemSizes(true);
    m_view->setWordWrap(true);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, common::windowColour());
    m_view->setPalette(palette);
    connect(m_view, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        common::runGuarded([&] { openPhoto(index.row()); });
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TimerInizializza"));
    // Because a running single-shot timer restarts on start(), calls to showListingPhotos within
    // 100 ms of each other lead to one fill, with the rows of the last call.
    m_timer->setSingleShot(true);
    m_timer->setInterval(kFillDelayMs);
    connect(m_timer, &QTimer::timeout, this, common::guarded([this] { fill(); }));
}

TFormAnteprimaFoto::~TFormAnteprimaFoto()
{
    stopDecoding();
}

void TFormAnteprimaFoto::showListingPhotos(const QString &reference, std::vector<PhotoRow> photos)
{
    showListingPhotos(reference, std::move(photos), MediaPaths::current());
}

void TFormAnteprimaFoto::showListingPhotos(const QString &reference, std::vector<PhotoRow> photos,
                                           const MediaPaths &paths)
{
    setWindowTitle(
        QStringLiteral("Anteprima Foto dell'annuncio con riferimento \"%1\"").arg(reference));
    m_photos = std::move(photos);
    m_paths = paths;
    // Returns at once; fill runs from the event loop after kFillDelayMs.
    m_timer->start();
}

void TFormAnteprimaFoto::stopDecoding()
{
    // Null before the first fill and after a stop; being a QPointer, it also turns null if the
    // watcher object has been destroyed.
    if (!m_watcher)
        return;
    // The running decodes hold copies of their paths only; their results are dropped.
    m_watcher->disconnect(this);
    // Disconnecting comes first so that no result or finished signal of the old run reaches the
    // model after fill has replaced its entries; deleteLater leaves the destruction to the event
    // loop.
    m_watcher->cancel();
    m_watcher->deleteLater();
    m_watcher = nullptr;
}

void TFormAnteprimaFoto::fill()
{
    m_timer->stop();
    stopDecoding();
    QStringList files;
    files.reserve(qsizetype(m_photos.size()));
    for (const PhotoRow &photo : m_photos)
        files << m_paths.resolve(photo.path);
    // The model is reset before decoding starts, so every row index that resultReadyAt reports
    // names an entry that already exists.
    m_model->setPhotos(m_photos, files);
    // With no files no watcher is made, so thumbnailsReady is emitted here.
    if (files.isEmpty()) {
        emit thumbnailsReady();
        return;
    }
    auto *watcher = new QFutureWatcher<QImage>(this);
    m_watcher = watcher;
    connect(watcher, &QFutureWatcher<QImage>::resultReadyAt, this,
            [this, watcher](int row) { m_model->setPicture(row, watcher->resultAt(row)); });
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this] { emit thumbnailsReady(); });
    watcher->setFuture(QtConcurrent::mapped(files, &PhotoThumbModel::decodeThumbnail));
}

bool TFormAnteprimaFoto::openPhoto(int row)
{
    const auto &entries = m_model->entries();
    // An invalid index gives row -1, which is refused here like any row past the end.
    if (row < 0 || row >= int(entries.size()))
        return false;
    return MediaShellOpen::openFile(entries[std::size_t(row)].path);
}

} // namespace desk::media
