#pragma once

#include "outbound/messaging/SendsListForm.h"

#include <QList>

class QLineEdit;

namespace outbound::messaging {

class ListingFieldsPanel;

// The messages sent about one listing, to whichever request's client (object name
// "FormElencoInviidaAnnuncio"), with the listing's fields on top. The listing search opens it:
//   openChildForm<TFormElencoInviidaAnnuncio>()->ListSendsOfListing(listingId);
class TFormElencoInviidaAnnuncio : public SendsListForm {
    Q_OBJECT

public:
    explicit TFormElencoInviidaAnnuncio(QWidget *parent = nullptr);

    void ListSendsOfListing(int listingId);

protected:
    void defaultJump() override { goToRequest(); }

private:
    ListingFieldsPanel *m_fields = nullptr;
};

} // namespace outbound::messaging
