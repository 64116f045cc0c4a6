#pragma once

#include "desk/listings/ListingStore.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace desk::data {
struct ListingCriteria;
}

namespace desk::listings {

// How an editor control shows its column and reads it back.
enum class ListingFieldKind {
    Text,     // QLineEdit
    Locality, // editable QComboBox, stored trimmed
    List,     // QComboBox of fixed texts
    Currency, // QLineEdit shown "€ 1.234,50"
    Whole,    // QLineEdit, whole part stored
    Fraction, // QLineEdit, a count that may hold a fraction (2,5 rooms)
    Double,   // QLineEdit, floating point
    Feature,  // ListingFeatureBox
    Memo,     // QPlainTextEdit
};

struct ListingField {
    QString column;
    ListingFieldKind kind = ListingFieldKind::Text;
    QWidget *widget = nullptr;
    QString caption; // for the message on a number that cannot be read
};

// A column with the caption of its control, for the editor's rows of alike controls.
struct ListingCaptionedColumn {
    QString column;
    QString caption;
};

// The listing editor's value table: the controls that hold one column of ANNUNCI_IMMOBILI
// each, and how each shows the stored value and reads it back. The editor owns the controls
// (of the kinds above) and adds them here as it lays them out. GUI thread only.
class ListingFields {
public:
    // `changed` runs whenever the user (or the program) changes a control of the table.
    explicit ListingFields(std::function<void()> changed) : m_changed(std::move(changed)) {}

    // The control is named "Edit" + column.
    void add(const QString &column, ListingFieldKind kind, QWidget *widget, const QString &caption);
    const QList<ListingField> &all() const { return m_fields; }

    // A new listing: empty texts and lists, zeros, features not stated.
    void clear();
    // A loaded listing. A list value the list does not offer (written by the portal import or
    // an older version) stays as it is, shown as an item of its own, so a save keeps it.
    void show(const ListingValues &values);
    // Inserts each field's value into `values`, in the table's order. Returns the first number
    // field whose text is not a number, or a price too large to store (it and the fields after
    // it are not read), or nullptr.
    // A number edit whose text is still the one shown gives the value behind it, not the text
    // read back: a loaded price of 1234,5678 shown as "€ 1.234,57" is saved unchanged.
    const ListingField *read(ListingValues &values) const;

    // The user has finished typing in the number edit: a currency edit shows the typed value
    // in its display form and keeps the value as typed (up to four decimals are stored). Text
    // that is not a number, or that is still the one shown, is left alone.
    void finishNumberEdit(QWidget *widget);

    // What the fields give the matching: price, area, rooms, bathrooms, bedrooms and the
    // features and lists it compares. A number that cannot be read counts as 0.
    void fillCriteria(desk::data::ListingCriteria &criteria) const;

    // The fixed texts a list column offers, the empty item first; empty for another column.
    static QStringList listItems(const QString &column);
    // The thirteen feature boxes, in the order of the editor's grid.
    static const QList<ListingCaptionedColumn> &features();
    // The descriptions, one page each, in the order of their tabs.
    static const QList<ListingCaptionedColumn> &descriptions();

private:
    // What a number edit shows and the value behind that text.
    struct ShownNumber {
        QString text;
        double value = 0;
    };

    const ListingField *find(const QString &column) const;
    const ListingField *find(const QWidget *widget) const;
    void showNumber(const ListingField &field, double value);
    // The value of a number field; nullopt when its text is not a number.
    std::optional<double> numberOf(const ListingField &field) const;
    // The value of text typed into a number field; nullopt when it is not a number, or is a
    // price beyond common::kLargestPrice.
    static std::optional<double> typedNumber(const ListingField &field, const QString &text);
    double number(const QString &column) const;
    // What a list or feature field would store.
    QString choice(const QString &column) const;

    std::function<void()> m_changed;
    QList<ListingField> m_fields;
    QHash<const QWidget *, ShownNumber> m_shown;
};

} // namespace desk::listings
