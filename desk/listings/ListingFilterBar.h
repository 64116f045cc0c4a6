#pragma once

#include "desk/listings/ListingFilterFile.h"
#include "desk/listings/ListingFilterLists.h"
#include "desk/listings/ListingSearchFilter.h"

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QMenu;
class QPushButton;
class QToolButton;

namespace desk::searches {
class FilterControls;
}

namespace desk::listings {

// The listing search's filter bar (PanelTop, 89 pixels high): the client, town, property
// type and listing type lists, the locality and reference boxes (upper case), the price, area
// and rooms bounds, the status and priority lists, "Filtra" and the drop-down menu of the
// saved parameters. It asks for the filter (filterRequested) as the user changes a control:
// the lists on a choice, the status, locality and reference on every change, the bounds on
// Enter, Delete in a list (which empties it), and "Filtra". Changes made through its functions
// ask for nothing.
class ListingFilterBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 89;

    explicit ListingFilterBar(QWidget *parent = nullptr);

    ListingFilterValues values() const;
    // "Annulla i Parametri di Filtro": no choice in the lists, empty texts, bounds 0, status
    // "Attivi", no priority.
    void clear();

    // Refill one list: its choice and text are emptied.
    void setClients(const QList<ListingClientItem> &clients);
    void setTowns(const QStringList &towns);
    void setPropertyTypes(const QStringList &types);
    void setLocalities(const QStringList &localities);
    void setReferences(const QStringList &references);

    // The client item of that ID becomes the choice; false (no choice) when there is none.
    bool selectClient(int clientId);
    // As selectClient(), but a client the list lacks (saved elsewhere since the list was read,
    // or without records of this kind) is added under `text` first, so the filter is always
    // by that client.
    void chooseClient(int clientId, const QString &text);

    ListingFilterFile fileValues() const;
    // Texts of the lists find their item ignoring letter case; no item, no choice.
    void setFileValues(const ListingFilterFile &file);

    QMenu *dropDownMenu() const { return m_menu; }

signals:
    void filterRequested();
    void clearRequested();
    void saveRequested();
    void loadRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *list(const char *name, bool editable);
    QDoubleSpinBox *bound(const char *name, bool price);
    void connectRequests();

    searches::FilterControls *m_controls = nullptr;
    QComboBox *m_client = nullptr;
    QComboBox *m_town = nullptr;
    QComboBox *m_propertyType = nullptr;
    QComboBox *m_listingType = nullptr;
    QComboBox *m_locality = nullptr;
    QComboBox *m_reference = nullptr;
    QDoubleSpinBox *m_priceMin = nullptr;
    QDoubleSpinBox *m_priceMax = nullptr;
    QDoubleSpinBox *m_areaMin = nullptr;
    QDoubleSpinBox *m_areaMax = nullptr;
    QDoubleSpinBox *m_roomsMin = nullptr;
    QDoubleSpinBox *m_roomsMax = nullptr;
    QComboBox *m_status = nullptr;
    QComboBox *m_priority = nullptr;
    QPushButton *m_filter = nullptr;
    QToolButton *m_menuButton = nullptr;
    QMenu *m_menu = nullptr;
};

} // namespace desk::listings
