/*
 * Paints the MDI client area's background: tiles laid from the top left, or a plain fill with the
 * area's background brush when no tile is set, then the logo placed from the main window's client
 * size less the toolbar. The setters store an image and schedule a viewport repaint. paintEvent
 * reads both images and the size callback on every paint, so a change in the main window's size is
 * picked up at the next paint.
 */
#include "desk/shell/ClientArea.h"

#include <QPaintEvent>
#include <QPainter>

namespace desk::shell {

ClientArea::ClientArea(std::function<QSize()> mainClientSize, int toolbarHeight, QWidget *parent)
    : QMdiArea(parent), m_mainClientSize(std::move(mainClientSize)), m_toolbarHeight(toolbarHeight)
{
    setObjectName(QStringLiteral("ClientArea"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ClientArea::setBackgroundTile(const QImage &tile)
{
    m_tile = tile;
    viewport()->update();
}

void ClientArea::setLogo(const QImage &logo)
{
    m_logo = logo;
    viewport()->update();
}

std::vector<QPoint> ClientArea::tileOrigins(const QSize &client, const QSize &tile)
{
    std::vector<QPoint> origins;
    // A zero or negative tile size would divide by zero below, so an empty list comes back
    // instead.
    if (tile.width() <= 0 || tile.height() <= 0 || client.width() < 0 || client.height() < 0)
        return origins;
    // Example: a 250×100 client with 100×40 tiles gives rows 2 and columns 2, so 3×3 = 9 origins,
    // the last at (200, 80), cut off at the edge by clipping.
    const int rows = client.height() / tile.height();
    const int columns = client.width() / tile.width();
    origins.reserve(std::size_t(rows + 1) * std::size_t(columns + 1));
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c)
            origins.emplace_back(c * tile.width(), r * tile.height());
    }
    return origins;
}

QPoint ClientArea::logoOrigin(const QSize &client, int toolbarHeight, const QSize &logo)
{
    // Integer division in C++ drops the fraction towards zero, also below zero.
    return QPoint((client.width() - logo.width()) / 2,
                  (client.height() - toolbarHeight - logo.height()) / 2);
}

void ClientArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    // Without a size callback, the viewport's own size is used.
    const QSize client = m_mainClientSize ? m_mainClientSize() : viewport()->size();
    if (m_tile.isNull()) {
        painter.fillRect(viewport()->rect(), background());
    } else {
        for (const QPoint &origin : tileOrigins(client, m_tile.size()))
            painter.drawImage(origin, m_tile);
    }
    if (!m_logo.isNull())
        painter.drawImage(logoOrigin(client, m_toolbarHeight, m_logo.size()), m_logo);
}

} // namespace desk::shell
