/*
 * Shows a tooltip-style frame with a bold title and a word-wrapped text beside an anchor widget,
 * and hides it with a single-shot timer. showAt fills the labels, sizes the frame to them, places
 * it within the anchor's screen and starts the timer. hideHint stops the timer as well as hiding,
 * so a hint closed early leaves no pending timeout behind.
 */
#include "desk/agenda/BalloonHint.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace desk::agenda {

namespace {

constexpr int kGap = 6; // between the anchor and the balloon

} // namespace

BalloonHint::BalloonHint(QWidget *parent) : QFrame(parent, Qt::ToolTip)
{
    setObjectName(QStringLiteral("JvBalloonHint"));
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("QFrame#JvBalloonHint { background: rgb(255, 255, 225); "
                                 "border: 1px solid rgb(118, 118, 118); }"));
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    // A fixed width makes long text wrap and grow downward, so adjustSize gives a predictable
    // size.
    m_text->setFixedWidth(320);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BalloonHint::hideHint);
}

void BalloonHint::showAt(QWidget *anchor, const QString &title, const QString &text,
                         int milliseconds)
{
    m_title->setText(title);
    m_text->setText(text);
    // Sized before placing, so the screen clamp below works with the final width and height.
    adjustSize();
    if (anchor) {
        QPoint at = anchor->mapToGlobal(QPoint(anchor->width() + kGap, 0));
        if (const QScreen *screen = anchor->screen()) {
            const QRect room = screen->availableGeometry();
            // The balloon is clamped into the available area: near the right edge its right side
            // sits on the screen's edge, even if it then covers the anchor.
            at.setX(qMax(room.left(), qMin(at.x(), room.right() + 1 - width())));
            at.setY(qMax(room.top(), qMin(at.y(), room.bottom() + 1 - height())));
        }
        move(at);
    }
    show();
    raise();
    // A repeated call restarts the timer, so the new text gets its full time.
    m_timer.start(milliseconds);
}

void BalloonHint::hideHint()
{
    m_timer.stop();
    hide();
}

QString BalloonHint::title() const
{
    return m_title->text();
}

QString BalloonHint::text() const
{
    return m_text->text();
}

} // namespace desk::agenda
