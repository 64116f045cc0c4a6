#pragma once

#include "platform/report/ReportItem.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace platform::report {

class RenderContext;

// A horizontal strip of the page with its items: the page header, the page footer, or one of
// the bands printed for each record (the detail and its sub-bands). Its width is the page's
// printable width; its height is the design height, grown by the labels that grow.
//
// Before a band prints (once per page for header and footer, once per record for the record
// bands), its print-when test runs, then its before-print hook, which may fill its items,
// hide them or the band itself, or change the design height.
class ReportBand {
public:
    explicit ReportBand(double height = 0.0) : m_height(height) {}
    ReportBand(const ReportBand &) = delete;
    ReportBand &operator=(const ReportBand &) = delete;

    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // A thin rectangle around the whole band.
    bool hasBorder() const { return m_border; }
    void setBorder(bool border) { m_border = border; }
    // A band that keeps together moves whole to the next page when it does not fit.
    bool keepsTogether() const { return m_keepTogether; }
    void setKeepTogether(bool keep) { m_keepTogether = keep; }

    // Creates an item owned by the band: band.add<ReportLabel>(QRectF(...), text).
    template <typename Item, typename... Args> Item *add(Args &&...args)
    {
        auto item = std::make_unique<Item>(std::forward<Args>(args)...);
        Item *raw = item.get();
        m_items.push_back(std::move(item));
        return raw;
    }
    const std::vector<std::unique_ptr<ReportItem>> &items() const { return m_items; }

    using PrintWhen = std::function<bool()>;
    using BeforePrint = std::function<void(ReportBand &band)>;
    void setPrintWhen(PrintWhen test) { m_printWhen = std::move(test); }
    void setBeforePrint(BeforePrint hook) { m_beforePrint = std::move(hook); }

    // Runs the print-when test and the before-print hook; true when the band prints.
    bool prepare();

    // The height the band takes as laid out now.
    double printHeight(const RenderContext &context) const;
    // Paints the band with its top left corner at `topLeft`, `width` wide.
    void paint(QPainter &painter, const QPointF &topLeft, double width,
               const RenderContext &context) const;

private:
    struct Placed {
        const ReportItem *item = nullptr;
        QRectF area;
    };
    // Every visible item in its printed place: a grown item moves the items that start below
    // its design bottom, in the columns it covers, down by its growth.
    std::vector<Placed> layout(const RenderContext &context, double *height) const;

    double m_height = 0.0;
    bool m_visible = true;
    bool m_border = false;
    bool m_keepTogether = true;
    std::vector<std::unique_ptr<ReportItem>> m_items;
    PrintWhen m_printWhen;
    BeforePrint m_beforePrint;
};

} // namespace platform::report
