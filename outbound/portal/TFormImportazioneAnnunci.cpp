/*
 * Builds the initial import form: a notice and three check boxes for clients, requests and
 * listings, each checked by default, whose states the form storage keeps under each box's object
 * name. confirm() logs in to the portal, stops for an agency whose import is already done, asks
 * the user to confirm the agency, then runs ImportRun with the chosen parts through runExchanges.
 * The boxes are disabled while the run lasts and enabled again afterwards; only a completed run
 * closes the form.
 */
#include "outbound/portal/TFormImportazioneAnnunci.h"

#include "outbound/portal/ImportRun.h"

#include "desk/common/FormStorage.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace outbound::portal {

namespace {

const QString kNotice = QStringLiteral(
    "Con questa procedura, è possibile importare i clienti, le richieste e gli annunci presenti "
    "su Vetrinova.\n\nSi ricorda che dopo l'importazione, sarà inibito l'utilizzo delle "
    "procedure web per l'inserimento e la modifica degli annunci, che saranno accessibili solo "
    "in consultazione.");

// The object name also builds the storage key (see checkedKey), so renaming a box loses its saved
// state.
QCheckBox *partBox(const QString &caption, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(true);
    return box;
}

// e.g. "CheckBoxImportazioneClienti.Checked".
QString checkedKey(const QCheckBox *box)
{
    return box->objectName() + QStringLiteral(".Checked");
}

} // namespace

TFormImportazioneAnnunci::TFormImportazioneAnnunci(QWidget *parent)
    : PortalForm(QString::fromLatin1(kFormName), QStringLiteral("Importazione Iniziale"))
{
    setParent(parent);
    auto *notice = new QGroupBox(QStringLiteral("Avviso"), this);
    auto *noticeLayout = new QVBoxLayout(notice);
    auto *text = new QLabel(kNotice, notice);
    text->setObjectName(QStringLiteral("LabelAvviso"));
    text->setWordWrap(true);
    noticeLayout->addWidget(text);
    m_clients =
        partBox(QStringLiteral("Importazione Clienti"), "CheckBoxImportazioneClienti", this);
    m_requests =
        partBox(QStringLiteral("Importazione Richieste"), "CheckBoxImportazioneRichieste", this);
    m_listings =
        partBox(QStringLiteral("Importazione Annunci"), "CheckBoxImportazioneAnnunci", this);
    buildLayout(notice, {m_clients, m_requests, m_listings});
    resize(426, 377);
}

void TFormImportazioneAnnunci::saveProperties(desk::common::FormStorage &storage)
{
    PortalForm::saveProperties(storage);
    for (const QCheckBox *box : {m_clients, m_requests, m_listings})
        storage.setValue(checkedKey(box), box->isChecked());
}

void TFormImportazioneAnnunci::restoreProperties(desk::common::FormStorage &storage)
{
    PortalForm::restoreProperties(storage);
    for (QCheckBox *box : {m_clients, m_requests, m_listings})
        box->setChecked(storage.value(checkedKey(box), true).toBool());
}

void TFormImportazioneAnnunci::confirm()
{
    const QString title = windowTitle();
    const PortalLoginOutcome login =
        loginToPortal(title, userEdit()->text(), passwordEdit()->text());
    // No agency means the login did not go through; the outcome names the field to focus.
    if (!login.agency) {
        focusField(login.focus);
        return;
    }
    const platform::exchange::AgencyLogin agency = *login.agency;
    desk::common::Prompter &ask = desk::common::prompter();
    // The import runs at most once per agency: an account marked as imported stops here before
    // anything is read.
    if (agency.importDone()) {
        ask.error(title, QStringLiteral("L'Importazione Annunci per l'Agenzia corrispondente alle "
                                        "credenziali immesse risulta già effettuata. Impossibile "
                                        "proseguire."));
        userEdit()->setFocus();
        return;
    }
    if (!ask.askYesNo(title, QStringLiteral("Le credenziali immesse corrispondono alla seguente "
                                            "agenzia:\r\r") +
                                 agency.agencyName +
                                 QStringLiteral("\r\rProcedere con l'importazione degli Annunci "
                                                "presenti su Vetrinova?"))) {
        userEdit()->setFocus();
        return;
    }
    // Parts are read before the boxes are disabled and stay fixed for the whole run.
    const ImportRun::Parts parts{m_clients->isChecked(), m_requests->isChecked(),
                                 m_listings->isChecked()};
    const QList<QWidget *> boxes{m_clients, m_requests, m_listings};
    for (QWidget *box : boxes)
        box->setEnabled(false);
    // Stays Stopped unless the run sets it, so only an outcome reported as Completed closes the
    // form.
    ImportRun::Outcome outcome = ImportRun::Outcome::Stopped;
    runExchanges([&] {
        outcome =
            ImportRun(desk::common::mainWindowServices().database(), agency, parts, *this, title)
                .run();
    });
    // Re-enabled whatever the outcome, so a stopped run can be chosen and started again.
    for (QWidget *box : boxes)
        box->setEnabled(true);
    if (outcome == ImportRun::Outcome::Completed)
        closeWhenDone();
}

} // namespace outbound::portal
