/*
 * Animates a gradient band across the widget. A timer started on show and stopped on hide moves
 * the band's left edge 4 pixels every 25 ms. Each paint fills the background and draws the band at
 * that edge, and the band wraps back off the left once it passes the right side.
 */
#include "desk/common/WaitingGradient.h"

#include <QLinearGradient>
#include <QPainter>

namespace desk::common {

namespace {

constexpr int IntervalMs = 25;
constexpr int StepPixels = 4;

} // namespace

WaitingGradient::WaitingGradient(QWidget *parent) : QWidget(parent)
{
    // The band starts wholly off the left edge.
    m_position = -m_gradientWidth;
    m_timer.setInterval(IntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &WaitingGradient::advance);
}

void WaitingGradient::setGradientWidth(int pixels)
{
    m_gradientWidth = pixels;
    update();
}

void WaitingGradient::setEndColour(const QColor &colour)
{
    m_endColour = colour;
    update();
}

void WaitingGradient::advance()
{
    m_position += StepPixels;
    // With the wait window's 337-pixel bar and a 50-pixel band, the edge goes from −50 to 338 in
    // 97 steps, about 2.4 s per sweep.
    if (m_position > width())
        m_position = -m_gradientWidth;
    update();
}

void WaitingGradient::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The band starts in the background colour, so its left end blends into the bar.
    const QColor start = palette().color(QPalette::Window);
    painter.fillRect(rect(), start);
    const QRect band(m_position, 0, m_gradientWidth, height());
    QLinearGradient gradient(band.topLeft(), band.topRight());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, m_endColour);
    painter.fillRect(band, gradient);
    painter.setPen(palette().color(QPalette::Mid));
    // Shrunk by one pixel so that the right and bottom border lines fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void WaitingGradient::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each show restarts the sweep from the left.
    m_position = -m_gradientWidth;
    m_timer.start();
}

void WaitingGradient::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

} // namespace desk::common
