#include "outbound/messaging/TFormInvioSMS.h"

#include "desk/common/BackgroundCall.h"
#include "outbound/messaging/GatewayChannel.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/Prompter.h"
#include "platform/net/TCirloSMS.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextDocument>

#include <algorithm>

namespace outbound::messaging {

namespace {

int counted(const QString &text)
{
    // Each line break is CR LF on the wire: two characters.
    return int(text.size() + text.count(QLatin1Char('\n')));
}

} // namespace

TFormInvioSMS::TFormInvioSMS(QWidget *parent)
    : ChildForm(QStringLiteral("FormInvioSMS"), Placement::SizeAndPosition, {}, parent)
{
    setWindowTitle(QStringLiteral("Invio SMS"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Destinatari:"), this), 0, 0);
    m_recipients = new QLineEdit(this);
    m_recipients->setObjectName(QStringLiteral("EditDestinatari"));
    m_recipients->setReadOnly(true);
    layout->addWidget(m_recipients, 0, 1);
    auto *label = new QLabel(QStringLiteral("&Messaggio:"), this);
    layout->addWidget(label, 1, 0, Qt::AlignTop);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("MemoMessaggio"));
    label->setBuddy(m_text);
    layout->addWidget(m_text, 1, 1);
    m_left = new QLabel(this);
    m_left->setObjectName(QStringLiteral("LabelCaratteri"));
    m_left->setAlignment(Qt::AlignRight);
    layout->addWidget(m_left, 2, 1);
    auto *buttons = new QHBoxLayout;
    m_confirm = new QPushButton(QStringLiteral("Conferma"), this);
    m_confirm->setObjectName(QStringLiteral("ButtonConferma"));
    auto *cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("ButtonAnnulla"));
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    connect(m_text->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) {
                m_changeAt = position;
                m_changeAdded = added;
            });
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { textChanged(); });
    connect(m_confirm, &QPushButton::clicked, this,
            desk::common::guarded([this] { ButtonConfermaClick(); }));
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    setMinimumSize(483 - 8, 315 - 27);
    resize(475, 288);
    textChanged();
}

void TFormInvioSMS::clearRecipients()
{
    m_recipients->clear();
}

void TFormInvioSMS::addRecipient(const QString &number)
{
    QString text = m_recipients->text();
    if (!text.isEmpty())
        text += QLatin1Char(',');
    m_recipients->setText(text + number);
}

QString TFormInvioSMS::recipients() const
{
    return m_recipients->text();
}

int TFormInvioSMS::charactersLeft() const
{
    return kMaxLength - counted(m_text->toPlainText());
}

void TFormInvioSMS::textChanged()
{
    // The memo takes no more than 160 characters: of an edit that would go beyond, only
    // what fits of the text it brought in is kept (a keystroke in a full memo is refused),
    // and the rest of the text stays as it was.
    const QString text = m_text->toPlainText();
    int over = counted(text) - kMaxLength;
    if (over > 0 && m_changeAdded > 0) {
        const int end = std::min(m_changeAt + m_changeAdded, int(text.size()));
        int from = end;
        while (over > 0 && from > m_changeAt) {
            --from;
            over -= text.at(from) == QLatin1Char('\n') ? 2 : 1;
        }
        QTextCursor cursor(m_text->document());
        cursor.joinPreviousEditBlock(); // one undo step with the edit it cuts
        cursor.setPosition(from);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        {
            const QSignalBlocker block(m_text);
            cursor.removeSelectedText();
        }
        cursor.endEditBlock();
        QTextCursor caret = m_text->textCursor();
        caret.setPosition(from);
        m_text->setTextCursor(caret);
    }
    m_changeAdded = 0;
    m_left->setText(QStringLiteral("Caratteri Disponibili: ") + QString::number(charactersLeft()));
}

void TFormInvioSMS::ButtonConfermaClick()
{
    if (m_sending)
        return;
    if (m_text->toPlainText().trimmed().isEmpty()) {
        desk::common::prompter().error(windowTitle(), QStringLiteral("Immettere un Messaggio"));
        m_text->setFocus();
        return;
    }
    if (m_recipients->text().trimmed().isEmpty()) {
        desk::common::prompter().error(windowTitle(),
                                       QStringLiteral("Nessun destinatario per il messaggio"));
        return;
    }
    platform::net::TCirloSMS gateway(GatewayChannel::configuredAddress());
    gateway.CirloUser = GatewayUser;
    gateway.CirloPwd = GatewayPassword;
    platform::net::TSms sms;
    sms.Sender = QStringLiteral("SMS");
    sms.Destination = m_recipients->text();
    sms.Text = m_text->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m_sending = true;
    m_confirm->setEnabled(false);
    setCursor(Qt::WaitCursor);
    const auto done = qScopeGuard([this] {
        m_sending = false;
        m_confirm->setEnabled(true);
        unsetCursor();
    });
    const platform::net::TSmsResponse response =
        desk::common::runInBackground([gateway, sms] { return gateway.sendSms(sms); });
    try {
        GatewayChannel::checkSent(response);
    } catch (const std::exception &error) {
        desk::common::prompter().error(windowTitle(), QString::fromUtf8(error.what()));
        return;
    }
    desk::common::prompter().information(windowTitle(),
                                         QStringLiteral("Messaggio inviato con successo"));
    m_sending = false;
    close();
}

} // namespace outbound::messaging
