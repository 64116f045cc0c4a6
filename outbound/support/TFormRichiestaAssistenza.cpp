/*
 * Window for one support request: on its first showing it checks that the agency's name is filled
 * in, and Conferma checks the subject and the message, locks the controls and hands the text to
 * SupportRequest. ButtonConfermaClick sets m_busy and disables the controls before send runs, and
 * a scope guard undoes both whether send returns or throws. While m_busy is set, canClose refuses
 * to close and a second click is ignored. Only a send that returns closes the window; a thrown
 * error leaves out of the click handler through desk::common::guarded and keeps what was typed in
 * the fields.
 */
#include "outbound/support/TFormRichiestaAssistenza.h"

#include "desk/common/BackgroundCall.h"
#include "outbound/support/SupportRequest.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/ProgramFolders.h"
#include "desk/common/Prompter.h"
#include "desk/common/SetupSettings.h"
#include "desk/common/WindowPlacement.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace outbound::support {

using desk::common::prompter;

TFormRichiestaAssistenza::TFormRichiestaAssistenza(QWidget *parent)
    : ChildForm(QString::fromLatin1(kFormName))
{
    setParent(parent);
    setWindowTitle(QStringLiteral("Richiesta Assistenza"));
    m_info = new QLabel(QStringLiteral("Con questa procedura è possibile inviare una richiesta o "
                                       "una segnalazione al centro di  assistenza. Sarete "
                                       "ricontattati quanto prima."),
                        this);
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setWordWrap(true);
    // The '&' makes Alt+O a shortcut, and setBuddy moves that focus to the subject field (the same
    // for Alt+M and the message).
    m_subjectLabel = new QLabel(QStringLiteral("&Oggetto:"), this);
    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("EditOggetto"));
    m_subjectLabel->setBuddy(m_subject);
    m_messageLabel = new QLabel(QStringLiteral("&Messaggio:"), this);
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("MemoMessaggio"));
    // Tab moves on to the buttons instead of putting a tab character into the message.
    m_message->setTabChangesFocus(true);
    m_messageLabel->setBuddy(m_message);
    m_confirm = new QPushButton(QStringLiteral("Conferma"), this);
    m_confirm->setObjectName(QStringLiteral("ButtonConferma"));
    m_cancel = new QPushButton(QStringLiteral("Annulla"), this);
    m_cancel->setObjectName(QStringLiteral("ButtonAnnulla"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_info);
    layout->addWidget(m_subjectLabel);
    layout->addWidget(m_subject);
    layout->addWidget(m_messageLabel);
    // Stretch factor 1: the message field takes all the height the window gains when resized.
    layout->addWidget(m_message, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons);

    // Errors thrown by the click handler, including the refusals thrown by send, go through
    // desk::common::guarded instead of into Qt's signal dispatch.
    connect(m_confirm, &QPushButton::clicked, this,
            desk::common::guarded([this] { ButtonConfermaClick(); }));
    connect(m_cancel, &QPushButton::clicked, this, [this] { close(); });
    resize(440, 360);
}

void TFormRichiestaAssistenza::firstShowing()
{
    // After the window is on screen, so that the message and the options window stand over it.
    QTimer::singleShot(0, this, desk::common::guarded([this] { FormShow(); }));
}

void TFormRichiestaAssistenza::FormShow()
{
    // FormShow also runs after a save in the options window, which can happen while a send is
    // under way; returning here keeps Conferma from being enabled again in the middle of it.
    if (m_busy)
        return;
    // The agency is read in its own transaction, committed at once, so no transaction stays open
    // while the message box or the options window is shown.
    platform::db::Transaction transaction(desk::common::mainWindowServices().database());
    const SupportAgency agency = SupportAgency::read(transaction);
    transaction.commit();
    if (!agency.name.isEmpty()) {
        m_confirm->setEnabled(true);
        return;
    }
    m_confirm->setEnabled(false);
    prompter().error(windowTitle(), QStringLiteral("Per inviare una Richiesta di Assistenza, è "
                                                   "necessario compilare i dati anagrafici "
                                                   "aziendali"));
    desk::common::windowCommands().openOptions(0);
}

void TFormRichiestaAssistenza::setControlsEnabled(bool enabled)
{
    // The labels are included so their shortcuts go grey too; m_info stays enabled.
    for (QWidget *control : QList<QWidget *>{m_subjectLabel, m_messageLabel, m_subject, m_message,
                                             m_confirm, m_cancel})
        control->setEnabled(enabled);
}

void TFormRichiestaAssistenza::ButtonConfermaClick()
{
    if (m_busy)
        return;
    // Only an empty subject is refused: a subject of blanks passes this check, and so does a
    // message of blanks.
    if (m_subject->text().isEmpty()) {
        prompter().error(windowTitle(), QStringLiteral("Immettere un Oggetto"));
        m_subject->setFocus();
        return;
    }
    if (m_message->toPlainText().isEmpty()) {
        prompter().error(windowTitle(), QStringLiteral("Immettere un Messaggio"));
        m_message->setFocus();
        return;
    }
    // m_busy is set before processEvents, so a click or a close request that arrives during the
    // send is refused.
    m_busy = true;
    setControlsEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // done is set only after send returns; when send throws, the guard puts the controls back as
    // the exception leaves the block, and close is never reached.
    bool done = false;
    {
        const auto restore = qScopeGuard([this] {
            setControlsEnabled(true);
            QApplication::restoreOverrideCursor();
            m_busy = false;
        });
        // Lets the disabled controls and the wait cursor appear before the blocking send starts.
        QCoreApplication::processEvents();
        send();
        done = true;
    }
    if (done)
        close();
}

void TFormRichiestaAssistenza::send()
{
    // The agency is read again here, so changes saved in the options window since the window was
    // shown go out with this request.
    platform::db::Transaction transaction(desk::common::mainWindowServices().database());
    const SupportAgency agency = SupportAgency::read(transaction);
    transaction.commit();
    const QString title = windowTitle();
    // The mail goes out under the agency's address: without one the mail server would get an
    // empty sender, which it refuses or, worse, delivers with no way to answer.
    if (!agency.mail.smtpServer.isEmpty() && agency.email.isEmpty()) {
        // Thrown before anything is sent; the scope guard in ButtonConfermaClick enables the
        // controls again and the typed text stays in place.
        throw std::runtime_error(
            QStringLiteral("Per inviare la Richiesta di Assistenza per e-mail, indicare "
                           "l'indirizzo EMail dell'agenzia nelle Opzioni.")
                .toStdString());
    }
    const QString subject = m_subject->text();
    // Typed line breaks go as CR LF, as the support mailbox and the exchange server expect.
    const QString message =
        m_message->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The support mailbox comes from the setup settings in the program folder. The runner hands
    // each blocking call to runInBackground, and m_launcher is the mail client set through
    // setMailClient.
    SupportRequest request(
        agency, desk::common::SetupSettings::read(desk::common::programFolder()).supportEmail,
        [](const std::function<void()> &call) { desk::common::runInBackground(call); }, m_launcher);
    // With the MailClient route the message still waits in the user's mail client, so no "sent"
    // confirmation is shown.
    if (request.send(subject, message) != SupportRoute::MailClient) {
        prompter().information(title, QStringLiteral("Il messaggio è stato spedito "
                                                     "correttamente. Sarete ricontattati quanto "
                                                     "prima."));
    }
}

} // namespace outbound::support
