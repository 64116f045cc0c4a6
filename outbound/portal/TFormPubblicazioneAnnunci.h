#pragma once

#include "outbound/portal/PortalForm.h"

class QCheckBox;
class QPlainTextEdit;

namespace outbound::portal {

// "Pubblicazione Annunci" (object name "FormPubblicazioneAnnunci"): publishes the listings
// marked active with a priority other than "Non pubblicare" on the portal Vetrinova, with the
// agency's portal account. Opened through openChildForm (PortalCommands::openPublication, after
// the information dialog and the update check). A complete run says so and closes the form.
//
// "Ricorda questa Password" keeps the password in the program's settings
// (FormPubblicazioneAnnunci/Pwd), in the stored-password form, when a run is confirmed;
// unchecking it deletes the one kept.
class TFormPubblicazioneAnnunci : public PortalForm {
    Q_OBJECT

public:
    explicit TFormPubblicazioneAnnunci(QWidget *parent = nullptr);

    QCheckBox *rememberPassword() const { return m_remember; }

    static constexpr const char *kFormName = "FormPubblicazioneAnnunci";
    static constexpr const char *kPasswordValue = "Pwd";

protected:
    void confirm() override;
    void saveProperties(desk::common::FormStorage &storage) override;
    void restoreProperties(desk::common::FormStorage &storage) override;
    void firstShowing() override;

private:
    void rememberToggled(bool checked);
    // Says which listings the portal could not take, and why; false when there are some.
    bool referencesAccepted();

    QPlainTextEdit *m_notice = nullptr;
    QCheckBox *m_remember = nullptr;
};

} // namespace outbound::portal
