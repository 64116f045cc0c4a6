/*
 * Shows one image file scaled into the frame. showFile stores the path, and load decodes the file
 * straight at the size that fits the current contents rectangle, so each resize decodes the file
 * again rather than rescaling a kept picture. paintEvent only centres the decoded picture, and a
 * left-button double click is passed on as doubleClicked.
 */
#include "desk/media/MediaPreview.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

namespace desk::media {

MediaPreview::MediaPreview(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(160, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize MediaPreview::fittedSize(const QSize &imageSize, const QSize &box)
{
    if (imageSize.isEmpty() || box.isEmpty())
        return {};
    return imageSize.scaled(box, Qt::KeepAspectRatio);
}

void MediaPreview::showFile(const QString &path)
{
    m_path = path;
    load();
}

void MediaPreview::load()
{
    m_picture = QImage();
    if (!m_path.isEmpty() && QFileInfo(m_path).isFile()) {
        QImageReader reader(m_path);
        reader.setDecideFormatFromContent(true);
        // reader.size() is invalid for a file holding no image, so fittedSize gives an empty size
        // and the picture stays null. Example: a 4000×2000 image in a 400×300 box gives 400×200.
        const QSize target = fittedSize(reader.size(), contentsRect().size());
        if (target.isValid() && !target.isEmpty()) {
            reader.setScaledSize(target);
            m_picture = reader.read();
        }
    }
    update();
}

void MediaPreview::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRect area = contentsRect();
    // Half the leftover space goes on each side: a 400×200 picture in a 400×300 area starts 50
    // pixels below the area's top.
    const QPoint origin(area.left() + (area.width() - m_picture.width()) / 2,
                        area.top() + (area.height() - m_picture.height()) / 2);
    painter.drawImage(origin, m_picture);
}

void MediaPreview::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (!m_path.isEmpty())
        load();
}

void MediaPreview::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QFrame::mouseDoubleClickEvent(event);
}

} // namespace desk::media
