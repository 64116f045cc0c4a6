/*
 * Creates a new request from one listing, for either a client picked from the similar-clients list
 * or a new client typed into the form. loadListingForRequest() reads the listing once and shows it
 * in read-only fields. The three client fields and m_chosenClientId work as a pair: any typing
 * clears the chosen client, and a pick from TFormMostraClientiSimili fills the fields back in
 * through similarClientChosen(). confirm() checks the listing and the client, asks for
 * confirmation, and then save() writes the client, if new, and the request in one transaction,
 * announces the new request and closes the window.
 */
#include "desk/requests/TFormNuovaRichiestaDaApptsuAnnuncio.h"

#include "desk/clients/ClientStore.h"
#include "desk/clients/DuplicateChecker.h"
#include "desk/clients/TFormMostraClientiSimili.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/Prompter.h"
#include "desk/common/UpperCaseValidator.h"
#include "desk/requests/RequestStore.h"
#include "desk/searches/SavedRecords.h"
#include "platform/db/Transaction.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace desk::requests {

namespace {

using desk::clients::DuplicateChecker;
using desk::common::guarded;
using platform::db::Transaction;
using platform::db::TransactionMode;

// Used as the window title and as the caption of every message the form shows.
const QString kCaption = QStringLiteral("Nuova Richiesta Da Appuntamento su Annuncio");

// Builds a named, read-only line edit owned by the given parent, for the listing fields that are
// shown but never typed in.
QLineEdit *readOnly(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

// Placement::SizeAndPosition is passed with the object name; Escape closes the window, while
// Return and Enter confirm (see keyPressEvent).
TFormNuovaRichiestaDaApptsuAnnuncio::TFormNuovaRichiestaDaApptsuAnnuncio(QWidget *parent)
    : ChildForm(QStringLiteral("FormNuovaRichiestaDaApptsuAnnuncio"), Placement::SizeAndPosition,
                {}, parent)
{
    setWindowTitle(kCaption);
    setClosesOnEscape(true);
    build();
}

// "Mostra Duplicati" starts disabled; only refuse() with openPicker enables it, so the picker can
// be reopened only after a duplicate was found.
void TFormNuovaRichiestaDaApptsuAnnuncio::build()
{
    auto *client = new QGroupBox(QStringLiteral("Nuovo Cliente"), this);
    m_nameLabel = new QLabel(QStringLiteral("Cognome e Nome o Ragione Sociale:"), client);
    m_nameLabel->setObjectName(QStringLiteral("LabelDescr"));
    QFont bold = m_nameLabel->font();
    bold.setBold(true);
    m_nameLabel->setFont(bold);
    m_name = new QLineEdit(client);
    m_name->setObjectName(QStringLiteral("EditDESCR"));
    m_name->setValidator(new desk::common::UpperCaseValidator(m_name));
    m_phoneLabel = new QLabel(QStringLiteral("Telefono:"), client);
    m_phoneLabel->setObjectName(QStringLiteral("LabelTelefoni"));
    m_phone = new QLineEdit(client);
    m_phone->setObjectName(QStringLiteral("EditTELEFONO1"));
    m_emailLabel = new QLabel(QStringLiteral("EMail:"), client);
    m_emailLabel->setObjectName(QStringLiteral("LabelEmail"));
    m_email = new QLineEdit(client);
    m_email->setObjectName(QStringLiteral("EditEMAIL"));
    m_duplicates = new QPushButton(QStringLiteral("Mostra Duplicati"), client);
    m_duplicates->setObjectName(QStringLiteral("ButtonMostraDuplicati"));
    m_duplicates->setEnabled(false);
    auto *clientGrid = new QGridLayout(client);
    clientGrid->addWidget(m_nameLabel, 0, 0, 1, 2);
    clientGrid->addWidget(m_name, 1, 0, 1, 2);
    clientGrid->addWidget(m_phoneLabel, 2, 0);
    clientGrid->addWidget(m_emailLabel, 2, 1);
    clientGrid->addWidget(m_phone, 3, 0);
    clientGrid->addWidget(m_email, 3, 1);
    clientGrid->addWidget(m_duplicates, 4, 1, Qt::AlignRight);
    // textEdited fires only on typing, not on setText, so similarClientChosen() can fill the
    // fields without clearing the client it has just chosen.
    for (QLineEdit *edit : {m_name, m_phone, m_email})
        connect(edit, &QLineEdit::textEdited, this, [this] { clientEdited(); });
    // Runs through guarded like "Conferma", so a failure while opening the picker does not escape
    // the slot.
    connect(m_duplicates, &QPushButton::clicked, this, guarded([this] { showDuplicates(); }));

    auto *listing = new QGroupBox(QStringLiteral("Caratteristiche dell'Immobile"), this);
    m_price = readOnly("EditPrezzo", listing);
    m_area = readOnly("EditMQ", listing);
    m_rooms = readOnly("EditLocali", listing);
    m_bathrooms = readOnly("EditServizi", listing);
    m_bedrooms = readOnly("EditCamere", listing);
    for (QLineEdit *number : {m_price, m_area, m_rooms, m_bathrooms, m_bedrooms})
        number->setAlignment(Qt::AlignRight);
    m_garage = readOnly("EditBoxAuto", listing);
    m_condition = readOnly("EditCondizioni", listing);
    m_town = readOnly("EditComune", listing);
    m_listingType = readOnly("EditTip_Annuncio", listing);
    m_propertyType = readOnly("EditTip_Immobile", listing);
    m_locality = readOnly("EditLocalita", listing);
    m_otherFeatures = new QPlainTextEdit(listing);
    m_otherFeatures->setObjectName(QStringLiteral("EditAltreCaratteristiche"));
    m_otherFeatures->setReadOnly(true);
    m_otherFeatures->setFixedHeight(48);
    auto *grid = new QGridLayout(listing);
    // The left column has six rows (0–5) and the right column five (0–4); "Altre Caratteristiche"
    // goes on row 6, under both, spanning columns 1 to 3.
    const QList<std::pair<QString, QWidget *>> left = {
        {QStringLiteral("Prezzo:"), m_price},    {QStringLiteral("MQ:"), m_area},
        {QStringLiteral("Locali:"), m_rooms},    {QStringLiteral("Servizi:"), m_bathrooms},
        {QStringLiteral("Camere:"), m_bedrooms}, {QStringLiteral("Box Auto:"), m_garage}};
    const QList<std::pair<QString, QWidget *>> right = {
        {QStringLiteral("Condizioni:"), m_condition},
        {QStringLiteral("Comune:"), m_town},
        {QStringLiteral("Tip. Annuncio:"), m_listingType},
        {QStringLiteral("Tip. Immobile:"), m_propertyType},
        {QStringLiteral("Località:"), m_locality}};
    for (int row = 0; row < left.size(); ++row) {
        grid->addWidget(new QLabel(left[row].first, listing), row, 0);
        grid->addWidget(left[row].second, row, 1);
    }
    for (int row = 0; row < right.size(); ++row) {
        grid->addWidget(new QLabel(right[row].first, listing), row, 2);
        grid->addWidget(right[row].second, row, 3);
    }
    grid->addWidget(new QLabel(QStringLiteral("Altre Caratteristiche:"), listing), 6, 0);
    grid->addWidget(m_otherFeatures, 6, 1, 1, 3);
    // Only the right-hand value column takes extra width.
    grid->setColumnStretch(3, 1);

    auto *ok = new QPushButton(QStringLiteral("Conferma"), this);
    ok->setObjectName(QStringLiteral("ButtonConferma"));
    auto *cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("ButtonAnnulla"));
    connect(ok, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(client);
    layout->addWidget(listing);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(560, 480);
}

// Reads the listing in a short read-only transaction. When no listing has that ID, m_listing stays
// empty and the fields show a default ListingForRequest; confirm() then refuses to create the
// request.
void TFormNuovaRichiestaDaApptsuAnnuncio::loadListingForRequest(int listingId)
{
    m_listingId = listingId;
    Transaction transaction(desk::common::mainWindowServices().database(),
                            TransactionMode::ReadOnly);
    m_listing = ListingForRequest::read(transaction, listingId);
    transaction.commit();
    const ListingForRequest shown = m_listing.value_or(ListingForRequest{});
    m_town->setText(shown.town);
    m_locality->setText(shown.locality);
    m_listingType->setText(shown.listingType);
    m_propertyType->setText(shown.propertyType);
    m_garage->setText(shown.garage);
    m_condition->setText(shown.condition);
    // The numeric values go through RequestFromListing::displayNumber, the same helper for all
    // five.
    m_price->setText(RequestFromListing::displayNumber(shown.price));
    m_area->setText(RequestFromListing::displayNumber(shown.area));
    m_rooms->setText(RequestFromListing::displayNumber(shown.rooms));
    m_bathrooms->setText(RequestFromListing::displayNumber(shown.bathrooms));
    m_bedrooms->setText(RequestFromListing::displayNumber(shown.bedrooms));
    m_otherFeatures->setPlainText(RequestFromListing::otherFeatures(shown));
}

// After typing, the fields no longer belong to the picked client, so confirm() treats them as a
// new client and runs checkNewClient() on them again.
void TFormNuovaRichiestaDaApptsuAnnuncio::clientEdited()
{
    m_chosenClientId = 0;
    m_duplicates->setEnabled(false);
}

// The picker's callback: it copies the chosen client's values, clears every red label and
// remembers the ID, so confirm() will skip the new-client checks.
void TFormNuovaRichiestaDaApptsuAnnuncio::similarClientChosen(const QString &descr,
                                                              const QString &telefono1,
                                                              const QString &email, int clientId)
{
    m_name->setText(descr);
    m_phone->setText(telefono1);
    m_email->setText(email);
    setLabelsRed({});
    m_chosenClientId = clientId;
}

// The picker gets the phone with only its digits kept, while the name and email are passed as
// typed; its choice comes back through similarClientChosen().
void TFormNuovaRichiestaDaApptsuAnnuncio::showDuplicates()
{
    auto *picker = desk::common::openChildForm<desk::clients::TFormMostraClientiSimili>();
    picker->setReceiver(this);
    picker->findSimilarClients(m_name->text(),
                               desk::common::MainWindowServices::digitsOnly(m_phone->text()),
                               m_email->text());
}

// Each of the three client labels turns red when listed and otherwise takes the window's text
// colour, so an empty list resets all three.
void TFormNuovaRichiestaDaApptsuAnnuncio::setLabelsRed(const QList<QLabel *> &labels)
{
    for (QLabel *label : {m_nameLabel, m_phoneLabel, m_emailLabel}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, labels.contains(label)
                                             ? QColor(Qt::red)
                                             : palette().color(QPalette::WindowText));
        label->setPalette(p);
    }
}

// Shows the error, marks the one failing field and focuses it; with openPicker it also enables
// "Mostra Duplicati" and opens the picker at once.
void TFormNuovaRichiestaDaApptsuAnnuncio::refuse(const QString &message, QLabel *label,
                                                 QWidget *focus, bool openPicker)
{
    desk::common::prompter().error(kCaption, message);
    setLabelsRed({label});
    focus->setFocus();
    if (openPicker) {
        m_duplicates->setEnabled(true);
        showDuplicates();
    }
}

// A new client needs a phone or an email; a name alone is not enough. For example, name "ROSSI"
// with no phone and no email fails the second test, which marks phone and email red and focuses
// the phone. The duplicate checks then run in order (name, phone, email format, email) and the
// first hit refuses. The read-only transaction is committed before each refusal, so it is closed
// before the message and the picker appear.
bool TFormNuovaRichiestaDaApptsuAnnuncio::checkNewClient()
{
    const QString name = m_name->text();
    const QString phone = m_phone->text();
    const QString email = m_email->text();
    const QString missing = QStringLiteral("Inserire almeno uno fra i campi evidenziati in ROSSO");
    // With all three empty, all three labels turn red and the focus goes to the name.
    if (name.isEmpty() && phone.isEmpty() && email.isEmpty()) {
        desk::common::prompter().error(kCaption, missing);
        setLabelsRed({m_nameLabel, m_phoneLabel, m_emailLabel});
        m_name->setFocus();
        return false;
    }
    if (phone.isEmpty() && email.isEmpty()) {
        desk::common::prompter().error(kCaption, missing);
        setLabelsRed({m_phoneLabel, m_emailLabel});
        m_phone->setFocus();
        return false;
    }
    setLabelsRed({});

    Transaction transaction(desk::common::mainWindowServices().database(),
                            TransactionMode::ReadOnly);
    DuplicateChecker checker(transaction);
    if (!name.isEmpty()) {
        // Any similar name refuses and opens the picker, so the user can pick that client instead
        // of adding one.
        if (const int count = checker.countSimilarDescriptions(name, 0); count > 0) {
            transaction.commit();
            refuse(DuplicateChecker::similarMessage(count, DuplicateChecker::Kind::Description),
                   m_nameLabel, m_name, true);
            return false;
        }
    }
    if (!phone.isEmpty() && checker.phoneExistsElsewhere(phone, 0)) {
        transaction.commit();
        refuse(DuplicateChecker::phoneNotUniqueMessage(), m_phoneLabel, m_phone, true);
        return false;
    }
    if (!email.isEmpty()) {
        // The only format check is a '@'. It refuses without the picker, since a malformed email
        // is not a duplicate.
        if (!email.contains(QLatin1Char('@'))) {
            transaction.commit();
            refuse(QStringLiteral("EMail non accettabile"), m_emailLabel, m_email, false);
            return false;
        }
        if (const int count = checker.countSimilarEmails(email, 0); count > 0) {
            transaction.commit();
            refuse(DuplicateChecker::similarMessage(count, DuplicateChecker::Kind::Email),
                   m_emailLabel, m_email, true);
            return false;
        }
    }
    transaction.commit();
    return true;
}

// Returns false on every refusal or "No" answer, with nothing written. Both callers run it through
// guarded or runGuarded, and it returns true only after save() returns.
bool TFormNuovaRichiestaDaApptsuAnnuncio::confirm()
{
    if (!m_listing) {
        desk::common::prompter().error(
            kCaption, QStringLiteral("L'annuncio non esiste più: la richiesta non può essere "
                                     "creata."));
        return false;
    }
    // A picked client needs only the confirmation; none of the new-client checks run.
    if (m_chosenClientId != 0) {
        if (!desk::common::prompter().askYesNo(
                kCaption, QStringLiteral("Conferma la creazione di una Richiesta compatibile con "
                                         "l'Annuncio indicato per il Cliente selezionato?"))) {
            m_name->setFocus();
            return false;
        }
    } else {
        if (!checkNewClient())
            return false;
        // The checks passed, so the picker button goes back to disabled.
        m_duplicates->setEnabled(false);
        if (!desk::common::prompter().askYesNo(
                kCaption, QStringLiteral("Conferma la creazione di una Richiesta compatibile con "
                                         "l'Annuncio indicato per il nuovo Cliente indicato?"))) {
            m_name->setFocus();
            return false;
        }
    }
    save();
    return true;
}

void TFormNuovaRichiestaDaApptsuAnnuncio::save()
{
    // One transaction for the client, the request and its rows: on an error it is rolled back
    // when it goes, and the form keeps what was typed.
    // The client and the request are written as their editors write them.
    Transaction transaction(desk::common::mainWindowServices().database());
    // 0 means no client was picked, so the typed values are inserted as a new client in the same
    // transaction as the request.
    int clientId = m_chosenClientId;
    if (clientId == 0) {
        clients::ClientRecord client;
        client.descr = m_name->text();
        client.telefono1 = m_phone->text();
        client.email = m_email->text();
        clientId = clients::ClientStore(transaction).insert(client);
    }
    // The request's conditions come from the listing through RequestFromListing::values; only the
    // client is set here.
    RequestRecord request = RequestFromListing::values(*m_listing);
    request.clientId = clientId;
    // Stored with ID 0 as its first argument, and the returned ID is kept as the new request's.
    const int requestId = RequestStore(transaction).save(0, request);
    transaction.commit();
    // The members change only after the commit, so a failed save leaves the form's state as it was
    // before.
    m_chosenClientId = clientId;
    m_newRequestId = requestId;
    // Other forms are told about the request only once it is committed; the window then closes.
    searches::SavedRecords::requestMadeFromListing(m_listingId, requestId);
    close();
}

// Return and Enter (keypad) both confirm and are accepted, so ChildForm never sees them; every
// other key, Escape included, goes to ChildForm.
void TFormNuovaRichiestaDaApptsuAnnuncio::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        desk::common::runGuarded([this] { confirm(); });
        return;
    }
    ChildForm::keyPressEvent(event);
}

} // namespace desk::requests
