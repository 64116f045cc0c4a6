#pragma once

#include "platform/report/ReportItem.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace platform::report {

// A text box. Its text is clipped to the box; a word-wrapped label that grows takes the
// height its wrapped text needs (never less than its design height), and the band moves the
// items below it down by as much. A one-line label that shrinks to fit draws a text wider
// than its box in the largest smaller font that holds it whole (the fields of a printed
// sheet, whose values have no bound on paper: an e-mail address, a company's name).
class ReportLabel : public ReportItem {
public:
    ReportLabel(const QRectF &geometry, const QString &text = {}, const QFont &font = {});

    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    bool wordWrap() const { return m_wordWrap; }
    // Grows implies word wrap.
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    bool grows() const { return m_grows; }
    void setGrows(bool grows);
    bool shrinksToFit() const { return m_shrinkToFit; }
    // Applies to labels without word wrap.
    void setShrinkToFit(bool shrink) { m_shrinkToFit = shrink; }
    bool hasBorder() const { return m_border; }
    void setBorder(bool border) { m_border = border; }
    void setColour(const QColor &colour) { m_colour = colour; }

    double printHeight(const RenderContext &context) const override;
    void paint(QPainter &painter, const QRectF &area, const RenderContext &context) const override;

    // Blank kept between a bordered box and its text, in report units.
    static constexpr double kPadding = 2.0;

private:
    int textFlags() const;
    QRectF textArea(const QRectF &area) const;
    QFont fittedFont(const QFont &deviceFont, double width, const QPaintDevice *device) const;

    QString m_text;
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wordWrap = false;
    bool m_grows = false;
    bool m_shrinkToFit = false;
    bool m_border = false;
    QColor m_colour = Qt::black;
};

} // namespace platform::report
