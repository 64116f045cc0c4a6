#pragma once

#include "desk/listings/ListingFeatureBox.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace desk::listings {

class ListingFields;
enum class ListingFieldKind;

// The listing editor's page "Dati Principali" (object name "TabSheetDatiPrincipali"): the
// town, address and map controls, the numbers, lists and features of the listing and its
// descriptions. Each column control is added to the editor's value table as it is made; the
// buttons and the town and map controls are the editor's to wire.
class ListingMainPage : public QWidget {
    Q_OBJECT

public:
    ListingMainPage(ListingFields &fields, QWidget *parent = nullptr);

    QLabel *townLabel() const { return m_labelComune; }
    QLineEdit *town() const { return m_town; }
    QPushButton *townButton() const { return m_buttonSceltaComune; }
    QComboBox *locality() const { return m_locality; }
    ListingFeatureBox *map() const { return m_map; }
    QLineEdit *longitude() const { return m_coordLong; }
    QLineEdit *latitude() const { return m_coordLat; }
    QPushButton *recalculateButton() const { return m_buttonRicalcola; }
    QPushButton *mapButton() const { return m_buttonMostraGoogleMaps; }

private:
    QLineEdit *textEdit(const QString &column, int maxLength, const QString &caption);
    QLineEdit *numberEdit(const QString &column, ListingFieldKind kind, const QString &caption);
    // A list of the column's fixed texts (ListingFields::listItems).
    QComboBox *listEdit(const QString &column, const QString &caption);
    ListingFeatureBox *featureBox(const QString &column, const QString &caption,
                                  ListingFeatureBox::States states);
    QPushButton *button(const QString &caption, const char *name);

    ListingFields &m_fields;
    QLabel *m_labelComune = nullptr;
    QLineEdit *m_town = nullptr;
    QPushButton *m_buttonSceltaComune = nullptr;
    QComboBox *m_locality = nullptr;
    ListingFeatureBox *m_map = nullptr;
    QLineEdit *m_coordLong = nullptr;
    QLineEdit *m_coordLat = nullptr;
    QPushButton *m_buttonRicalcola = nullptr;
    QPushButton *m_buttonMostraGoogleMaps = nullptr;
};

} // namespace desk::listings
