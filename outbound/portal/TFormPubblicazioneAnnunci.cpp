/*
 * Builds the publication form: a read-only notice with the portal link, the login fields from
 * PortalForm and a "remember password" box. confirm() checks for empty fields, refuses listings
 * with unusable references before any exchange, logs in, asks to confirm the agency, keeps or
 * removes the stored password, checks the contract's listing limit and an unfinished earlier
 * import, then runs PublicationRun through runExchanges. The box's state goes through the form
 * storage, while the password itself sits in the settings under passwordKey(), loaded on first
 * showing only when the box is checked.
 */
#include "outbound/portal/TFormPubblicazioneAnnunci.h"

#include "outbound/portal/PortalLink.h"
#include "outbound/portal/PublicationRun.h"
#include "outbound/portal/PublicationStore.h"

#include "desk/common/FormStorage.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/common/StoredPassword.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QVBoxLayout>

namespace outbound::portal {

using desk::common::MessageIcon;
using desk::common::Reply;

namespace {

const QString kNotice =
    QStringLiteral("Con questa procedura, è possibile pubblicare gli annunci su Vetrinova.\n"
                   "\n"
                   "Si ricorda vengono pubblicati tutti gli annunci marcati come Attivi e che \n"
                   "abbiano il campo Priorità diverso da \"Non pubblicare\"\n"
                   "\n"
                   "Per procedere, inserire il nome utente e la password di un account valido di \n"
                   "Vetrinova.\n"
                   "\n"
                   "Se non si possiede un account valido, chiedere maggiori informazioni qui: ");

// The box's state lives in the form storage; the password has a settings key of its own
// (passwordKey).
const QString kRememberKey = QStringLiteral("CheckBoxRicordaPwd.Checked");

// e.g. "FormPubblicazioneAnnunci/Pwd".
QString passwordKey()
{
    return QString::fromLatin1(TFormPubblicazioneAnnunci::kFormName) + QLatin1Char('/') +
           QString::fromLatin1(TFormPubblicazioneAnnunci::kPasswordValue);
}

} // namespace

TFormPubblicazioneAnnunci::TFormPubblicazioneAnnunci(QWidget *parent)
    : PortalForm(QString::fromLatin1(kFormName), QStringLiteral("Pubblicazione Annunci"))
{
    setParent(parent);
    auto *notice = new QGroupBox(QStringLiteral("Avviso"), this);
    auto *noticeLayout = new QVBoxLayout(notice);
    m_notice = new QPlainTextEdit(kNotice, notice);
    m_notice->setObjectName(QStringLiteral("MemoAvviso"));
    m_notice->setReadOnly(true);
    m_notice->setFrameShape(QFrame::NoFrame);
    m_notice->setFocusPolicy(Qt::NoFocus);
    m_notice->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_notice->viewport()->setAutoFillBackground(false);
    noticeLayout->addWidget(m_notice);
    noticeLayout->addWidget(portalLinkLabel(notice));
    m_remember = new QCheckBox(QStringLiteral("Ricorda questa Password"), this);
    m_remember->setObjectName(QStringLiteral("CheckBoxRicordaPwd"));
    buildLayout(notice, {m_remember});
    // Unchecking removes the stored password at once, without waiting for a confirmed run.
    connect(m_remember, &QCheckBox::toggled, this, [this](bool on) { rememberToggled(on); });
    // Wide enough for the notice's longest line in the desk's font.
    resize(520, 400);
}

void TFormPubblicazioneAnnunci::saveProperties(desk::common::FormStorage &storage)
{
    PortalForm::saveProperties(storage);
    storage.setValue(kRememberKey, m_remember->isChecked());
}

void TFormPubblicazioneAnnunci::restoreProperties(desk::common::FormStorage &storage)
{
    PortalForm::restoreProperties(storage);
    // Blocks toggled so that restoring the saved state does not run rememberToggled as if the user
    // had clicked the box.
    const QSignalBlocker quiet(m_remember);
    m_remember->setChecked(storage.value(kRememberKey, false).toBool());
}

void TFormPubblicazioneAnnunci::firstShowing()
{
    // A stored password is filled in only while the box is checked; otherwise the field stays
    // empty even if a value is still stored.
    if (!m_remember->isChecked())
        return;
    const QVariant stored = desk::common::FormStorage::openSettings()->value(passwordKey());
    if (stored.isValid())
        passwordEdit()->setText(desk::common::fromStoredPassword(stored.toString()));
}

void TFormPubblicazioneAnnunci::rememberToggled(bool checked)
{
    // A password the user no longer wants kept is not left behind in the settings.
    if (!checked)
        desk::common::FormStorage::openSettings()->remove(passwordKey());
}

bool TFormPubblicazioneAnnunci::referencesAccepted()
{
    const QList<RefusedListing> refused =
        PublicationStore(desk::common::mainWindowServices().database()).refusedListings();
    if (refused.isEmpty())
        return true;
    QString list;
    // At most 20 listings are named: with 25 refused, 20 lines follow and then "e altri 5".
    for (const RefusedListing &listing : refused.mid(0, 20)) {
        list += QStringLiteral("\r- annuncio n. %1, riferimento \"%2\": %3")
                    .arg(listing.id)
                    .arg(listing.reference, listing.reason);
    }
    if (refused.size() > 20)
        list += QStringLiteral("\r- e altri %1").arg(refused.size() - 20);
    desk::common::prompter().error(
        windowTitle(),
        QStringLiteral("Vetrinova distingue gli annunci dal riferimento: questi annunci non "
                       "possono essere pubblicati finché il loro riferimento non sarà "
                       "corretto.") +
            list);
    return false;
}

void TFormPubblicazioneAnnunci::confirm()
{
    desk::common::Prompter &ask = desk::common::prompter();
    const QString title = windowTitle();
    // An empty field never reaches the reference check or the server; only the focus is taken from
    // loginToPortal's outcome.
    if (userEdit()->text().isEmpty() || passwordEdit()->text().isEmpty()) {
        focusField(loginToPortal(title, userEdit()->text(), passwordEdit()->text()).focus);
        return;
    }
    // Before anything reaches the server: a reference the portal cannot tell apart would
    // pair the wrong listings there.
    if (!referencesAccepted())
        return;
    const PortalLoginOutcome login =
        loginToPortal(title, userEdit()->text(), passwordEdit()->text());
    if (!login.agency) {
        focusField(login.focus);
        return;
    }
    const platform::exchange::AgencyLogin agency = *login.agency;
    if (!ask.askYesNo(title, QStringLiteral("Le credenziali immesse corrispondono alla seguente "
                                            "agenzia:\r\r") +
                                 agency.agencyName +
                                 QStringLiteral("\r\rProcedere con la pubblicazione degli "
                                                "Annunci su Vetrinova?"))) {
        userEdit()->setFocus();
        return;
    }
    // The password is written or removed only once the login and the agency were confirmed, so a
    // wrong password is never kept.
    if (m_remember->isChecked()) {
        desk::common::FormStorage::openSettings()->setValue(
            passwordKey(), desk::common::toStoredPassword(passwordEdit()->text()));
    } else {
        desk::common::FormStorage::openSettings()->remove(passwordKey());
    }
    platform::db::Database &database = desk::common::mainWindowServices().database();
    PublicationStore store(database);
    // The limit may be reached but not passed: a limit of 50 allows 50 publishable listings and
    // refuses 51.
    if (agency.maximumListings < store.publishableCount()) {
        ask.error(title, QStringLiteral("Il Numero degli Annunci da pubblicare supera il massimo "
                                        "contrattuale su Vetrinova.\r\rPer aumentare gli spazi "
                                        "disponibili, contattare Vertinova."));
        userEdit()->setFocus();
        return;
    }
    // An unfinished import only warns; the question is preselected to Yes.
    if (store.unfinishedImportCount() > 0 &&
        !ask.askYesNo(title,
                      QStringLiteral("Una precedente importazione non è stata completata "
                                     "correttamente. Continuare con la Pubblicazione?"),
                      Reply::Yes, MessageIcon::Warning)) {
        userEdit()->setFocus();
        return;
    }
    // Stays Stopped unless the run sets it, so only a completed run closes the form.
    PublicationRun::Outcome outcome = PublicationRun::Outcome::Stopped;
    runExchanges([&] { outcome = PublicationRun(database, agency, *this, title).run(); });
    if (outcome == PublicationRun::Outcome::Completed)
        closeWhenDone();
}

} // namespace outbound::portal
