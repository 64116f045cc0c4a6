#pragma once

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace desk::requests {

// The request editor's page "Condizioni di Ricerca": its controls, laid out, with their
// object names; the editor connects them and gives them their values. GUI thread only.
class RequestConditionsPage : public QWidget {
    Q_OBJECT

public:
    explicit RequestConditionsPage(QWidget *parent = nullptr);

    // The listing types "Vendita", "Affitto", "Vacanza": item position + 1 is the type's ID.
    QListWidget *listingTypes() const { return m_listingTypes; }
    QTreeWidget *propertyTypes() const { return m_propertyTypes; }
    // Item text the town or zone name, Qt::UserRole its ID_COMUNE.
    QListWidget *towns() const { return m_towns; }
    QPushButton *addTownButton() const { return m_addTown; }
    QPushButton *removeTownsButton() const { return m_removeTowns; }

    QDoubleSpinBox *priceMin() const { return m_priceMin; }
    QDoubleSpinBox *priceMax() const { return m_priceMax; }
    // Area, rooms, bathrooms and bedrooms, minimum before maximum.
    const QList<QSpinBox *> &wholeBounds() const { return m_wholeBounds; }
    QSpinBox *areaMin() const { return m_wholeBounds[0]; }
    QSpinBox *areaMax() const { return m_wholeBounds[1]; }
    QSpinBox *roomsMin() const { return m_wholeBounds[2]; }
    QSpinBox *roomsMax() const { return m_wholeBounds[3]; }
    QSpinBox *bathroomsMin() const { return m_wholeBounds[4]; }
    QSpinBox *bathroomsMax() const { return m_wholeBounds[5]; }
    QSpinBox *bedroomsMin() const { return m_wholeBounds[6]; }
    QSpinBox *bedroomsMax() const { return m_wholeBounds[7]; }

    QComboBox *garage() const { return m_garage; }
    QComboBox *condition() const { return m_condition; }
    QComboBox *locality() const { return m_locality; }

    QCheckBox *balcony() const { return m_balcony; }
    QCheckBox *terrace() const { return m_terrace; }
    QCheckBox *cellar() const { return m_cellar; }
    QCheckBox *garden() const { return m_garden; }
    QCheckBox *openSpace() const { return m_openSpace; }
    QCheckBox *lift() const { return m_lift; }
    QCheckBox *airConditioning() const { return m_airConditioning; }
    // The seven boxes in the order of the page.
    QList<QCheckBox *> wishes() const;

    // The fixed items of the garage and condition lists, the blank item first.
    static QStringList garageItems();
    static QStringList conditionItems();

private:
    QListWidget *m_listingTypes = nullptr;
    QTreeWidget *m_propertyTypes = nullptr;
    QListWidget *m_towns = nullptr;
    QPushButton *m_addTown = nullptr;
    QPushButton *m_removeTowns = nullptr;
    QDoubleSpinBox *m_priceMin = nullptr;
    QDoubleSpinBox *m_priceMax = nullptr;
    QList<QSpinBox *> m_wholeBounds;
    QComboBox *m_garage = nullptr;
    QComboBox *m_condition = nullptr;
    QComboBox *m_locality = nullptr;
    QCheckBox *m_balcony = nullptr;
    QCheckBox *m_terrace = nullptr;
    QCheckBox *m_cellar = nullptr;
    QCheckBox *m_garden = nullptr;
    QCheckBox *m_openSpace = nullptr;
    QCheckBox *m_lift = nullptr;
    QCheckBox *m_airConditioning = nullptr;
};

} // namespace desk::requests
