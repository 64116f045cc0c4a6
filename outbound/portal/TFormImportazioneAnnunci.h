#pragma once

#include "outbound/portal/PortalForm.h"

class QCheckBox;

namespace outbound::portal {

// "Importazione Iniziale" (object name "FormImportazioneAnnunci"): imports once the clients,
// the requests and the listings (with their photos and videos) that the agency kept on the
// portal Vetrinova, with the agency's portal account, part by part as chosen by the three
// check boxes. Opened through openChildForm (PortalCommands::openImport, after its notice and
// the update check). A complete run says so and closes the form. The password is never kept.
class TFormImportazioneAnnunci : public PortalForm {
    Q_OBJECT

public:
    explicit TFormImportazioneAnnunci(QWidget *parent = nullptr);

    QCheckBox *clientsBox() const { return m_clients; }
    QCheckBox *requestsBox() const { return m_requests; }
    QCheckBox *listingsBox() const { return m_listings; }

    static constexpr const char *kFormName = "FormImportazioneAnnunci";

protected:
    void confirm() override;
    void saveProperties(desk::common::FormStorage &storage) override;
    void restoreProperties(desk::common::FormStorage &storage) override;

private:
    QCheckBox *m_clients = nullptr;
    QCheckBox *m_requests = nullptr;
    QCheckBox *m_listings = nullptr;
};

} // namespace outbound::portal
