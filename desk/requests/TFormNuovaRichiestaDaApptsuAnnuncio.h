#pragma once

#include "desk/clients/SimilarClientReceiver.h"
#include "desk/common/ChildForm.h"
#include "desk/requests/ListingForRequest.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace desk::requests {

// "Nuova Richiesta Da Appuntamento su Annuncio" (object name
// "FormNuovaRichiestaDaApptsuAnnuncio"): records somebody who calls about a listing as a
// client, new or picked among the similar clients, and makes at once a request of that client
// that matches the listing. The request then joins the appointment being prepared in the
// agenda, and the listing and request rows of the data module are refreshed
// (searches::SavedRecords::requestMadeFromListing).
//
// A new client is checked for duplicates as the client editor checks it (DuplicateChecker); a
// hit opens the similar-clients picker. The client, the request and its towns and types are
// written in one transaction: a failure leaves none of them. Opened with openChildForm(),
// then loadListingForRequest(). Freed when closed; it asks nothing on closing.
class TFormNuovaRichiestaDaApptsuAnnuncio : public desk::common::ChildForm,
                                            public desk::clients::SimilarClientReceiver {
    Q_OBJECT

public:
    explicit TFormNuovaRichiestaDaApptsuAnnuncio(QWidget *parent = nullptr);

    // LoadListingForRequest: shows the listing whose request the form makes; the client fields
    // and the chosen client stay as they are.
    void loadListingForRequest(int listingId);
    int listingId() const { return m_listingId; }
    // The client picked among the similar ones; 0 makes a new client from the typed fields.
    int chosenClientId() const { return m_chosenClientId; }
    // The request made by the last save; 0 before.
    int newRequestId() const { return m_newRequestId; }

    // "Conferma": checks, asks, saves; true when the request was made (the form then closes).
    bool confirm();
    // "Mostra Duplicati": the similar-clients picker with the typed client.
    void showDuplicates();

    void similarClientChosen(const QString &descr, const QString &telefono1, const QString &email,
                             int clientId) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void clientEdited();
    bool checkNewClient();
    void refuse(const QString &message, QLabel *label, QWidget *focus, bool openPicker);
    void setLabelsRed(const QList<QLabel *> &labels);
    void save();

    int m_listingId = 0;
    std::optional<ListingForRequest> m_listing;
    int m_chosenClientId = 0;
    int m_newRequestId = 0;

    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_phoneLabel = nullptr;
    QLabel *m_emailLabel = nullptr;
    QPushButton *m_duplicates = nullptr;
    QLineEdit *m_price = nullptr;
    QLineEdit *m_area = nullptr;
    QLineEdit *m_rooms = nullptr;
    QLineEdit *m_bathrooms = nullptr;
    QLineEdit *m_bedrooms = nullptr;
    QLineEdit *m_garage = nullptr;
    QLineEdit *m_condition = nullptr;
    QLineEdit *m_town = nullptr;
    QLineEdit *m_listingType = nullptr;
    QLineEdit *m_propertyType = nullptr;
    QLineEdit *m_locality = nullptr;
    QPlainTextEdit *m_otherFeatures = nullptr;
};

} // namespace desk::requests
