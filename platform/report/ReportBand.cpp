/*
 * Prepares, measures and paints one band. prepare() runs its hooks, and layout() places the
 * visible items and finds the height. printHeight() and paint() both call layout(), so the height
 * measured for paging is the one painted as long as nothing changes in between.
 */
#include "platform/report/ReportBand.h"

#include "platform/report/RenderContext.h"

#include <QPainter>

#include <algorithm>

namespace platform::report {

namespace {

constexpr double kEpsilon = 0.01;

} // namespace

bool ReportBand::prepare()
{
    // Reset on every prepare, so a band that a hook hid for one record prints again for the next
    // unless hidden again; a failed print-when test skips the hook.
    m_visible = true;
    if (m_printWhen && !m_printWhen())
        return false;
    if (m_beforePrint)
        m_beforePrint(*this);
    return m_visible;
}

std::vector<ReportBand::Placed> ReportBand::layout(const RenderContext &context,
                                                   double *height) const
{
    std::vector<Placed> placed;
    for (const auto &item : m_items) {
        if (item->isVisible())
            placed.push_back({item.get(), item->geometry()});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed &a, const Placed &b) { return a.area.top() < b.area.top(); });
    double designBottom = 0.0;
    double printedBottom = 0.0;
    struct Pusher {
        QRectF design;
        double moved = 0.0; // how far the item's bottom moved down
    };
    std::vector<Pusher> pushers;
    for (Placed &p : placed) {
        const QRectF design = p.item->geometry();
        double shift = 0.0;
        // Items are taken top first, so every pusher lies above. For example, a label at top 10,
        // 20 high, grown to 50, moves by 30; an item at top 40 in its columns moves to 70 and,
        // being moved, pushes the items below it by 30 as well.
        for (const Pusher &pusher : pushers) {
            const bool below = pusher.design.bottom() <= design.top() + kEpsilon;
            const bool overlaps = pusher.design.left() < design.right() - kEpsilon &&
                                  design.left() < pusher.design.right() - kEpsilon;
            if (below && overlaps)
                shift = std::max(shift, pusher.moved);
        }
        const double grown = p.item->printHeight(context);
        p.area = QRectF(design.left(), design.top() + shift, design.width(), grown);
        if (grown > design.height() + kEpsilon || shift > kEpsilon)
            pushers.push_back({design, shift + grown - design.height()});
        designBottom = std::max(designBottom, design.bottom());
        printedBottom = std::max(printedBottom, p.area.bottom());
    }
    // Blank space under the lowest item is kept: a design height of 100 with items ending at 80
    // and printed to 110 gives 130, and the band never gets shorter than its design height.
    const double padding = std::max(0.0, m_height - designBottom);
    *height = std::max(m_height, printedBottom + padding);
    return placed;
}

double ReportBand::printHeight(const RenderContext &context) const
{
    double height = 0.0;
    layout(context, &height);
    return height;
}

void ReportBand::paint(QPainter &painter, const QPointF &topLeft, double width,
                       const RenderContext &context) const
{
    double height = 0.0;
    const std::vector<Placed> placed = layout(context, &height);
    painter.save();
    painter.translate(topLeft);
    for (const Placed &p : placed)
        p.item->paint(painter, p.area, context);
    if (m_border) {
        painter.setPen(QPen(Qt::black, 0.75));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(0, 0, width, height));
    }
    painter.restore();
}

} // namespace platform::report
