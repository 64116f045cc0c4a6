#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace desk::common {

// A bar across which a colour gradient keeps moving while it is visible: a sign that the
// program is busy without a known end. The gradient (gradientWidth pixels) runs from the bar's
// background colour to endColour, moves from left to right and starts again at the left.
class WaitingGradient : public QWidget {
    Q_OBJECT

public:
    explicit WaitingGradient(QWidget *parent = nullptr);

    int gradientWidth() const { return m_gradientWidth; }
    void setGradientWidth(int pixels);
    QColor endColour() const { return m_endColour; }
    void setEndColour(const QColor &colour);

    bool isMoving() const { return m_timer.isActive(); }
    // Left edge of the gradient, from -gradientWidth() to width().
    int position() const { return m_position; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void advance();

    QTimer m_timer;
    int m_gradientWidth = 50;
    QColor m_endColour = QColor(0, 128, 0);
    int m_position = 0;
};

} // namespace desk::common
