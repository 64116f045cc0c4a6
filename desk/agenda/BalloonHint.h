#pragma once

#include <QFrame>
#include <QPointer>
#include <QTimer>

class QLabel;

namespace desk::agenda {

// A balloon with a bold title and a text, shown beside a control for a while or until hidden.
class BalloonHint : public QFrame {
    Q_OBJECT

public:
    explicit BalloonHint(QWidget *parent = nullptr);

    // Shows the balloon for `milliseconds` beside `anchor`: right of it, level with its top,
    // so that what lies below the anchor stays in view; kept on the anchor's screen.
    void showAt(QWidget *anchor, const QString &title, const QString &text, int milliseconds);
    void hideHint();

    QString title() const;
    QString text() const;
    bool isShown() const { return isVisible(); }

private:
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QTimer m_timer;
};

} // namespace desk::agenda
