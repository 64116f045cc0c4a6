#pragma once

#include "desk/common/ChildForm.h"
#include "desk/places/PlaceItem.h"
#include "desk/places/TownPickerState.h"

#include <QPointer>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform::db {
class Transaction;
}

namespace desk::places {

class ListingTownReceiver;
class RequestTownReceiver;

// The town and zone picker "Scelta e inserimento Comune" (object name
// "FormInserimentoComune"): cascading lists of region, province, town and zone (the nation is
// Italy, its list hidden), serving two openers:
//  - the request editor, which collects any number of towns and zones
//    (openForRequest: "Aggiungi e Continua", "Aggiungi e Fine Selezione", "Fine Selezione");
//  - the listing editor, which takes exactly one town or zone
//    (openForListing: "Seleziona", "Annulla").
// Only the opener receives, and only while it is open. The last choice is restored when the
// picker opens and kept when it closes (TownPickerMemory). Writes nothing to the database.
//
//   auto *picker = desk::common::openChildForm<TFormInserimentoComune>();
//   picker->openForRequest(this);   // or openForListing(this)
class TFormInserimentoComune : public desk::common::ChildForm {
    Q_OBJECT

public:
    enum class Mode { None, Request, Listing };

    explicit TFormInserimentoComune(QWidget *parent = nullptr);
    ~TFormInserimentoComune() override;

    // Sets the buttons for the opener and records it; a second opening while the picker is
    // open does the same on the open window.
    void openForRequest(QObject *opener, RequestTownReceiver *receiver);
    void openForListing(QObject *opener, ListingTownReceiver *receiver);
    template <typename Form> void openForRequest(Form *form) { openForRequest(form, form); }
    template <typename Form> void openForListing(Form *form) { openForListing(form, form); }

    Mode mode() const { return m_mode; }
    const TownPickerState &state() const { return m_state; }

protected:
    void saveProperties(desk::common::FormStorage &storage) override;
    void restoreProperties(desk::common::FormStorage &storage) override;

private:
    enum class Origin { DoubleClick, Continue, Finish };

    void buildLayout();
    void nationChanged();
    void regionChanged();
    void provinceChanged();
    void townChanged();
    void zoneChanged();
    void add(Origin origin);
    void addForRequest(Origin origin);
    void addForListing();
    void showSelection();
    void fillZones();

    std::unique_ptr<platform::db::Transaction> m_transaction;
    TownPickerState m_state;
    Mode m_mode = Mode::None;
    QPointer<QObject> m_opener;
    RequestTownReceiver *m_requestReceiver = nullptr;
    ListingTownReceiver *m_listingReceiver = nullptr;

    QLabel *m_labelNazione = nullptr;
    QComboBox *m_nazione = nullptr;
    QComboBox *m_regione = nullptr;
    QComboBox *m_provincia = nullptr;
    QListWidget *m_comune = nullptr;
    QLabel *m_labelZona = nullptr;
    QListWidget *m_zona = nullptr;
    QLineEdit *m_selezioneCorrente = nullptr;
    QPushButton *m_buttonContinua = nullptr;
    QPushButton *m_buttonFineAggiungi = nullptr;
    QPushButton *m_buttonFine = nullptr;
};

} // namespace desk::places
