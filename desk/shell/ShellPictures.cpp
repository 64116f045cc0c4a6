/*
 * Paints the shell's pictures with QPainter at run time. A set of small routines each draws one
 * picture on a 48 × 48 unit grid, sharing one palette and one outline pen. picture() scales that
 * grid to the requested pixel size and picks the routine from the enum. icon() packs three sizes
 * of one picture into a QIcon. backgroundTile() paints an opaque repeating tile, and defaultLogo()
 * reuses the house at double scale beside the text lines.
 */
#include "desk/shell/ShellPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace desk::shell {

namespace {

// Dark is used for every outline and the logo's title; green, pale and orange are the fill
// colours.
const QColor kDark(58, 74, 10);
const QColor kGreen(158, 175, 0);
const QColor kPale(234, 239, 212);
const QColor kOrange(238, 135, 0);

// Widths are in grid units, so the default 2.2 becomes 2.2 × 16 / 48 ≈ 0.73 pixels in a 16-pixel
// icon. Round caps and joins keep such thin strokes even.
QPen outline(qreal width = 2.2)
{
    return QPen(kDark, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Each picture is drawn on a 48 × 48 grid; the icon is scaled from it.
void drawHouse(QPainter &p)
{
    p.setPen(outline());
    p.setBrush(kPale);
    p.drawRect(QRectF(11, 22, 26, 20));
    // The roof's base at y 24 lies below the wall's top at y 22. The orange triangle, drawn after
    // the wall, therefore covers the wall's upper edge.
    QPainterPath roof;
    roof.moveTo(5, 24);
    roof.lineTo(24, 7);
    roof.lineTo(43, 24);
    roof.closeSubpath();
    p.setBrush(kOrange);
    p.drawPath(roof);
    p.setBrush(kGreen);
    p.drawRect(QRectF(20, 30, 8, 12));
}

void drawRequests(QPainter &p)
{
    p.setPen(outline());
    p.setBrush(kPale);
    p.drawRoundedRect(QRectF(10, 6, 28, 36), 3, 3);
    p.setPen(outline(1.8));
    // Four text lines, at y 15, 21, 27 and 33.
    for (int y = 15; y <= 33; y += 6)
        p.drawLine(QPointF(16, y), QPointF(32, y));
    // The orange badge with its plus is drawn last, so it overlaps the sheet's lower right corner.
    p.setBrush(kOrange);
    p.drawEllipse(QPointF(36, 37), 7, 7);
    p.drawLine(QPointF(36, 34), QPointF(36, 40));
    p.drawLine(QPointF(33, 37), QPointF(39, 37));
}

void drawQuickSearch(QPainter &p)
{
    // The handle comes first with a thicker pen. Its inner end (28, 28) lies about 11.3 units from
    // the lens centre, inside the 12-unit radius, so the pale lens hides it.
    p.setPen(outline(3));
    p.drawLine(QPointF(28, 28), QPointF(41, 41));
    p.setPen(outline());
    p.setBrush(kPale);
    p.drawEllipse(QPointF(20, 20), 12, 12);
    QPainterPath bolt;
    bolt.moveTo(22, 11);
    bolt.lineTo(15, 22);
    bolt.lineTo(20, 22);
    bolt.lineTo(17, 30);
    bolt.lineTo(26, 18);
    bolt.lineTo(21, 18);
    bolt.closeSubpath();
    // A thinner outline keeps the small bolt's points sharp inside the lens.
    p.setPen(outline(1.2));
    p.setBrush(kOrange);
    p.drawPath(bolt);
}

// The head is a circle of radius 6·scale at (x, y). The shoulders are the upper half of an ellipse
// 24·scale wide starting 8·scale lower. Qt's angles are in sixteenths of a degree, so 180 * 16 is
// a half turn.
void drawPerson(QPainter &p, qreal x, qreal y, qreal scale, const QColor &fill)
{
    p.setBrush(fill);
    p.drawEllipse(QPointF(x, y), 6 * scale, 6 * scale);
    p.drawChord(QRectF(x - 12 * scale, y + 8 * scale, 24 * scale, 26 * scale), 0, 180 * 16);
}

void drawClients(QPainter &p)
{
    p.setPen(outline(2));
    // The smaller green figure is drawn first, so the orange one stands in front of it.
    drawPerson(p, 31, 14, 0.9, kGreen);
    drawPerson(p, 18, 17, 1.0, kOrange);
}

void drawAgenda(QPainter &p)
{
    p.setPen(outline());
    p.setBrush(kPale);
    p.drawRoundedRect(QRectF(7, 10, 34, 31), 3, 3);
    p.setBrush(kOrange);
    p.drawRect(QRectF(7, 10, 34, 8));
    // The two rings start at y 6, above the box's top at y 10, so they stick out of the orange
    // header band.
    p.drawLine(QPointF(15, 6), QPointF(15, 13));
    p.drawLine(QPointF(33, 6), QPointF(33, 13));
    // The day cells have no outline. They form 4 columns by 3 rows of 4 × 3 boxes on a 7 × 6 pitch
    // from (12, 22); the last column ends at x 37, inside the box edge at 41.
    p.setPen(Qt::NoPen);
    p.setBrush(kDark);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            p.drawRect(QRectF(12 + column * 7, 22 + row * 6, 4, 3));
    }
}

void drawServices(QPainter &p)
{
    p.setPen(outline());
    p.setBrush(kPale);
    p.drawEllipse(QPointF(24, 24), 17, 17);
    // Without a brush the narrow ellipse draws only the globe's meridian over the pale fill.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(24, 24), 7, 17);
    p.drawLine(QPointF(7, 24), QPointF(41, 24));
    p.drawLine(QPointF(24, 7), QPointF(24, 41));
    p.setBrush(kOrange);
    p.drawEllipse(QPointF(37, 37), 7, 7);
    // A white plus with round caps stands out on the orange badge.
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(37, 33.5), QPointF(37, 40.5));
    p.drawLine(QPointF(33.5, 37), QPointF(40.5, 37));
}

} // namespace

QImage ShellPictures::picture(Picture picture, int size)
{
    // Premultiplied ARGB filled transparent keeps everything outside the drawing see-through. The
    // scale maps grid units to pixels; for example, size 24 gives 0.5 pixel per unit.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0);
    switch (picture) {
    case ShellPictures::Picture::Listings:
        drawHouse(p);
        break;
    case ShellPictures::Picture::Requests:
        drawRequests(p);
        break;
    case ShellPictures::Picture::QuickSearch:
        drawQuickSearch(p);
        break;
    case ShellPictures::Picture::Clients:
        drawClients(p);
        break;
    case ShellPictures::Picture::Agenda:
        drawAgenda(p);
        break;
    case ShellPictures::Picture::Services:
        drawServices(p);
        break;
    }
    return image;
}

QImage ShellPictures::backgroundTile()
{
    // RGB32 has no alpha, so the tile is opaque. It is filled with the base colour before the
    // diamonds go on it.
    QImage tile(64, 64, QImage::Format_RGB32);
    tile.fill(QColor(214, 222, 180));
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(203, 212, 165), 1));
    p.setBrush(QColor(208, 217, 172));
    // A diamond at the centre and quarter diamonds in the corners join across tiles.
    const QPolygonF diamond({QPointF(32, 12), QPointF(52, 32), QPointF(32, 52), QPointF(12, 32)});
    p.drawPolygon(diamond);
    // Each copy is shifted so its centre lands on a tile corner. For example, the (64, 0) copy
    // spans x 44–84 and y −20–20, so only its lower left quarter shows. Four neighbouring tiles
    // rebuild a whole diamond.
    for (const QPointF corner : {QPointF(0, 0), QPointF(64, 0), QPointF(0, 64), QPointF(64, 64)})
        p.drawPolygon(diamond.translated(corner - QPointF(32, 32)));
    return tile;
}

QImage ShellPictures::defaultLogo()
{
    QImage logo(380, 150, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Both gradient stops have alpha 225, so a little of what lies behind the logo shows through.
    QLinearGradient shade(0, 0, 0, 150);
    shade.setColorAt(0, QColor(255, 255, 255, 225));
    shade.setColorAt(1, QColor(236, 241, 214, 225));
    p.setPen(QPen(kGreen, 3));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(2, 2, 376, 146), 16, 16);

    // save() and restore() confine the shift and the 2× scale to the house. The house then spans
    // about x 28–104 and y 41–111, left of the title at x 126.
    p.save();
    p.translate(18, 27);
    p.scale(2.0, 2.0);
    drawHouse(p);
    p.restore();

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(58);
    title.setBold(true);
    // Adds 4 pixels between letters of the title.
    title.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(title);
    p.setPen(kDark);
    p.drawText(QRectF(126, 18, 240, 68), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZELK"));

    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(24);
    p.setFont(subtitle);
    p.setPen(kOrange);
    p.drawText(QRectF(128, 84, 240, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Immobiliare"));

    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(12);
    p.setFont(line);
    p.setPen(kDark);
    p.drawText(QRectF(128, 114, 240, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Gestionale Agenzia Immobiliare"));
    return logo;
}

QIcon ShellPictures::icon(Picture picture)
{
    QIcon icon;
    // Sizes of 16, 24 and 48 pixels let QIcon choose the closest pixmap instead of scaling a
    // single image.
    for (const int size : {16, 24, 48})
        icon.addPixmap(QPixmap::fromImage(ShellPictures::picture(picture, size)));
    return icon;
}

} // namespace desk::shell
