/*
 * Builds the "Invio SMS" window, keeps the message memo within the SMS length and free of
 * characters that cannot be stored, and posts the text through the gateway on "Conferma". Every
 * change to the memo goes through textChanged(), which measures it against m_accepted, trims or
 * reverts what was inserted, and refreshes the counter. ButtonConfermaClick() checks the text and
 * the recipients, runs the gateway call in the background with the button disabled and m_sending
 * set, and closes on success. GatewayUser and GatewayPassword are read at each click, so they must
 * be set before the user confirms.
 */
#include "outbound/messaging/TFormInvioSMS.h"

#include "desk/common/BackgroundCall.h"
#include "outbound/messaging/GatewayChannel.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/Prompter.h"
#include "desk/common/StorableText.h"
#include "platform/net/TCirloSMS.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextDocument>

namespace outbound::messaging {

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
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { textChanged(); });
    connect(m_confirm, &QPushButton::clicked, this,
            desk::common::guarded([this] { ButtonConfermaClick(); }));
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    // The minimum works out to 475 by 288, the same as the starting size below, so the window can
    // grow but never shrinks below its first layout.
    setMinimumSize(483 - 8, 315 - 27);
    resize(475, 288);
    // Fills the counter before any typing: with an empty memo equal to the empty m_accepted, only
    // the label line runs.
    textChanged();
}

void TFormInvioSMS::clearRecipients()
{
    m_recipients->clear();
}

// A comma goes in only between numbers: adding "a" and then "b" to an empty field gives "a,b".
// Blanks and repeated numbers are not checked.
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
    return kMaxLength - SmsTextLimit::counted(m_text->toPlainText());
}

void TFormInvioSMS::textChanged()
{
    // Of an edit that would go beyond 160 characters only what fits of the text it brought
    // in is kept (a keystroke in a full memo is refused); a text the gateway cannot carry is
    // refused whole, with the text it replaced put back. The rest stays as it was.
    const QString text = m_text->toPlainText();
    // Only a real change is measured, so the memo's own trim below, which leaves the text equal to
    // the new m_accepted, does nothing more here.
    if (text != m_accepted) {
        // Derives where the edit happened, what it inserted and what it replaced, from the last
        // accepted text, the new text and the caret position.
        const SmsTextEdit edit =
            SmsTextLimit::editBetween(m_accepted, text, m_text->textCursor().position());
        const QString problem =
            desk::common::StorableText::problem(QStringLiteral("Messaggio"), edit.inserted);
        qsizetype keep = edit.inserted.size();
        QString putBack;
        // A refused character drops the whole inserted text (keep 0) and restores what it
        // replaced, so the memo returns to m_accepted.
        if (!problem.isEmpty()) {
            keep = 0;
            putBack = edit.replaced;
            // Said once the text box is done with the edit that brought it in.
            QMetaObject::invokeMethod(
                this, [this, problem] { desk::common::prompter().error(windowTitle(), problem); },
                Qt::QueuedConnection);
        } else {
            keep = SmsTextLimit::fittingLength(edit, text);
        }
        // For example, if fittingLength returns 2 for a pasted 5-character text, the selection
        // runs from edit.at+2 to edit.at+5 and is replaced by putBack, which is empty in this
        // case.
        if (keep < edit.inserted.size()) {
            QTextCursor cursor(m_text->document());
            cursor.joinPreviousEditBlock(); // one undo step with the edit it undoes
            cursor.setPosition(int(edit.at + keep));
            cursor.setPosition(int(edit.at + edit.inserted.size()), QTextCursor::KeepAnchor);
            {
                // Signals are blocked so the replacement does not re-enter textChanged() before
                // m_accepted has been updated.
                const QSignalBlocker block(m_text);
                cursor.insertText(putBack);
            }
            cursor.endEditBlock();
            QTextCursor caret = m_text->textCursor();
            // Puts the caret right after the kept part plus whatever was restored.
            caret.setPosition(int(edit.at + keep + putBack.size()));
            m_text->setTextCursor(caret);
        }
        // Read back from the memo so that the next edit is measured against what actually stayed.
        m_accepted = m_text->toPlainText();
    }
    m_left->setText(QStringLiteral("Caratteri Disponibili: ") + QString::number(charactersLeft()));
}

void TFormInvioSMS::ButtonConfermaClick()
{
    // While a send is under way, a further click does nothing.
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
    // A fresh gateway is built at each click from the configured address and the credential fields
    // as they are at that moment.
    platform::net::TCirloSMS gateway(GatewayChannel::configuredAddress());
    gateway.CirloUser = GatewayUser;
    gateway.CirloPwd = GatewayPassword;
    platform::net::TSms sms;
    sms.Sender = QStringLiteral("SMS");
    sms.Destination = m_recipients->text();
    // Each line break is sent as CR LF, matching charactersLeft(), which counts a line break as
    // two.
    sms.Text = m_text->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m_sending = true;
    m_confirm->setEnabled(false);
    setCursor(Qt::WaitCursor);
    // Restores the button, the cursor and m_sending on every way out, including a gateway error
    // and an exception thrown by the call.
    const auto done = qScopeGuard([this] {
        m_sending = false;
        m_confirm->setEnabled(true);
        unsetCursor();
    });
    const platform::net::TSmsResponse response =
        desk::common::runInBackground([gateway, sms] { return gateway.sendSms(sms); });
    try {
        // Throws on a failed response: the error is shown, the window stays open with its text,
        // and the guard re-enables the button.
        GatewayChannel::checkSent(response);
    } catch (const std::exception &error) {
        desk::common::prompter().error(windowTitle(), QString::fromUtf8(error.what()));
        return;
    }
    desk::common::prompter().information(windowTitle(),
                                         QStringLiteral("Messaggio inviato con successo"));
    // Cleared before close() because canClose() refuses while m_sending is set; the guard clears
    // it again on return.
    m_sending = false;
    close();
}

} // namespace outbound::messaging
