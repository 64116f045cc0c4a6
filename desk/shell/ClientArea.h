#pragma once

#include <QImage>
#include <QMdiArea>
#include <QPoint>
#include <QSize>

#include <functional>
#include <vector>

namespace desk::shell {

// The main window's client area: the child windows over a tiled background with the logo in
// the middle. The arithmetic is that of the main window as a whole (its client size, less the
// toolbar for the logo), not of this area alone, so the picture looks the same as it always
// has: tiles are laid from the area's top left, one more row and column than fit, clipped.
class ClientArea : public QMdiArea {
    Q_OBJECT

public:
    // mainClientSize gives the main window's client size at painting time; toolbarHeight is
    // the height of the toolbar above this area.
    ClientArea(std::function<QSize()> mainClientSize, int toolbarHeight, QWidget *parent = nullptr);

    void setBackgroundTile(const QImage &tile);
    void setLogo(const QImage &logo);
    const QImage &logo() const { return m_logo; }

    // The top-left corners of the tiles: rows 0 to (height div tile height) and columns 0 to
    // (width div tile width), both inclusive.
    static std::vector<QPoint> tileOrigins(const QSize &client, const QSize &tile);
    // The logo's top left: ((width − logo width) / 2, (height − toolbar − logo height) / 2),
    // each halved towards zero.
    static QPoint logoOrigin(const QSize &client, int toolbarHeight, const QSize &logo);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QSize()> m_mainClientSize;
    int m_toolbarHeight = 0;
    QImage m_tile;
    QImage m_logo;
};

} // namespace desk::shell
