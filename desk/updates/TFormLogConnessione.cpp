/*
 * Lays out the read-only log memo above a right-aligned "Chiudi" button. showLog() fills the memo
 * from a connection log and keeps appending its new lines.
 */
#include "desk/updates/TFormLogConnessione.h"

#include "desk/updates/ConnectionLog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace desk::updates {

TFormLogConnessione::TFormLogConnessione(QWidget *parent)
    : ChildForm(QStringLiteral("FormLogConnessione"), Placement::SizeAndPosition, QString(), parent)
{
    setWindowTitle(QStringLiteral("Lettura Log Connessione"));
    resize(sizeHint());

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("MemoLog"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_closeButton = new QPushButton(QStringLiteral("Chiudi"), this);
    m_closeButton->setObjectName(QStringLiteral("ButtonChiudi"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    // Stretch factor 1: the memo takes all the extra height when the form is resized.
    layout->addWidget(m_memo, 1);
    layout->addLayout(buttons);

    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void TFormLogConnessione::showLog(ConnectionLog &log)
{
    // Drops the link to any log shown before, so a second showLog() does not append each line
    // twice.
    disconnect(m_following);
    m_memo->setPlainText(log.lines().join(QLatin1Char('\n')));
    // The newest line in view, from its start: the times are what one reads first.
    m_memo->moveCursor(QTextCursor::End);
    m_memo->moveCursor(QTextCursor::StartOfLine);
    // With the memo as context, the connection ends when the memo is destroyed.
    m_following = connect(&log, &ConnectionLog::lineAppended, m_memo,
                          [this](const QString &line) { m_memo->appendPlainText(line); });
}

} // namespace desk::updates
