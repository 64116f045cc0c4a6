#pragma once

#include <QDialog>

class QCheckBox;

namespace outbound::portal {

// The notice shown before the publication ("Pubblicazione Annunci", object name
// "FormInfoPubblicazione"): what the publication does, the portal's address as a link, and
// "Mostra questo messaggio le prossime volte" (checked when it opens). "Conferma" accepts,
// "Annulla" and Escape reject. The caller keeps the check box's state.
class TFormInfoPubblicazione : public QDialog {
    Q_OBJECT

public:
    explicit TFormInfoPubblicazione(QWidget *parent = nullptr);

    bool showNextTime() const;
    QCheckBox *showNextTimeBox() const { return m_showNextTime; }

private:
    QCheckBox *m_showNextTime = nullptr;
};

} // namespace outbound::portal
