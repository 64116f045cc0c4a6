/*
 * Binds the editor's controls to listing columns and converts between stored values and what each
 * control shows. add records each control with its kind and connects its change signal to the
 * shared callback. clear and show push values out to the controls, read pulls them back in the
 * table's order, and fillCriteria pulls the subset the matching needs. Number edits share m_shown,
 * which holds the last text showNumber wrote and the exact value behind it, so an untouched edit
 * returns the stored value rather than its rounded display. finishNumberEdit reformats a typed
 * currency and refreshes that record.
 */
#include "desk/listings/ListingFields.h"

#include "desk/common/PriceLimit.h"
#include "desk/data/ListingCriteria.h"
#include "desk/listings/ListingRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>

namespace desk::listings {

namespace {

// Each cast relies on the rule that a field's widget has the type its kind names in
// ListingFieldKind.
QLineEdit *lineEdit(const ListingField &field)
{
    return static_cast<QLineEdit *>(field.widget);
}

QComboBox *comboBox(const ListingField &field)
{
    return static_cast<QComboBox *>(field.widget);
}

QCheckBox *checkBox(const ListingField &field)
{
    return static_cast<QCheckBox *>(field.widget);
}

QPlainTextEdit *memo(const ListingField &field)
{
    return static_cast<QPlainTextEdit *>(field.widget);
}

// What a list or feature field stores.
QString choiceOf(const ListingField &field)
{
    // Features store the text ListingRules derives from the tristate. Lists store the chosen
    // item's text, or empty when no item is chosen (index -1, as clear leaves it).
    if (field.kind == ListingFieldKind::Feature)
        return ListingRules::featureText(checkBox(field)->checkState());
    const QComboBox *combo = comboBox(field);
    return combo->currentIndex() < 0 ? QString() : combo->currentText();
}

} // namespace

void ListingFields::add(const QString &column, ListingFieldKind kind, QWidget *widget,
                        const QString &caption)
{
    // For example, column PREZZO gives the object name EditPREZZO.
    widget->setObjectName(QStringLiteral("Edit") + column);
    m_fields.append({column, kind, widget, caption});
    // The lambda copies m_changed as it is now, so the callback is the one given to the
    // constructor. Each connection uses the widget itself as context, so it ends when the widget
    // is destroyed.
    const auto changed = [changed = m_changed] { changed(); };
    // The signal is picked by the widget's actual type, not by the field's kind. A widget of none
    // of these four types is still stored but never reports a change.
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        QObject::connect(edit, &QLineEdit::textChanged, edit, changed);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        QObject::connect(combo, &QComboBox::currentTextChanged, combo, changed);
    else if (auto *box = qobject_cast<QCheckBox *>(widget))
        QObject::connect(box, &QCheckBox::stateChanged, box, changed);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, changed);
}

void ListingFields::clear()
{
    for (const ListingField &field : m_fields) {
        switch (field.kind) {
        case ListingFieldKind::Text:
            lineEdit(field)->clear();
            break;
        case ListingFieldKind::Currency:
        case ListingFieldKind::Whole:
        case ListingFieldKind::Fraction:
        case ListingFieldKind::Double:
            // Zeros go through showNumber so m_shown records them, and a save of an untouched new
            // listing reads exactly 0.
            showNumber(field, 0);
            break;
        case ListingFieldKind::Locality:
            // Locality is editable, so its typed text is emptied here, whereas lists drop to no
            // item chosen.
            comboBox(field)->setCurrentText(QString());
            break;
        case ListingFieldKind::List:
            comboBox(field)->setCurrentIndex(-1);
            break;
        case ListingFieldKind::Feature:
            // Grayed means not stated, which is the state every feature of a new listing starts
            // in.
            checkBox(field)->setCheckState(Qt::PartiallyChecked);
            break;
        case ListingFieldKind::Memo:
            memo(field)->clear();
            break;
        }
    }
}

void ListingFields::show(const ListingValues &values)
{
    for (const ListingField &field : m_fields) {
        // A column missing from values gives an invalid QVariant, which shows as empty text, 0 or
        // no item.
        const QVariant value = values.value(field.column);
        switch (field.kind) {
        case ListingFieldKind::Text:
            lineEdit(field)->setText(value.toString());
            break;
        case ListingFieldKind::Currency:
        case ListingFieldKind::Whole:
        case ListingFieldKind::Fraction:
        case ListingFieldKind::Double:
            showNumber(field, value.toDouble());
            break;
        case ListingFieldKind::Locality:
            comboBox(field)->setCurrentText(value.toString());
            break;
        case ListingFieldKind::List: {
            QComboBox *combo = comboBox(field);
            const QString stored = value.toString();
            // The match is exact and case-sensitive, so a stored "Libero" is not taken for the
            // offered "libero" and rewritten on save.
            int index = combo->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // An empty stored value selects the empty first item when the combo offers one;
            // otherwise the index stays -1 and nothing is chosen.
            if (index < 0 && !stored.isEmpty()) {
                // The added item stays in the combo for later loads as well, because neither show
                // nor clear removes items.
                combo->addItem(stored);
                index = combo->count() - 1;
            }
            combo->setCurrentIndex(index);
            break;
        }
        case ListingFieldKind::Feature:
            checkBox(field)->setCheckState(ListingRules::checkState(value.toString()));
            break;
        case ListingFieldKind::Memo:
            memo(field)->setPlainText(value.toString());
            break;
        }
    }
}

// Reading stops at the first number field that cannot be read. Values already inserted for earlier
// fields remain in values.
const ListingField *ListingFields::read(ListingValues &values) const
{
    for (const ListingField &field : m_fields) {
        switch (field.kind) {
        case ListingFieldKind::Text:
            values.insert(field.column, lineEdit(field)->text());
            break;
        case ListingFieldKind::Locality:
            // Trimming makes " Bologna " and "Bologna" store alike.
            values.insert(field.column, comboBox(field)->currentText().trimmed());
            break;
        case ListingFieldKind::List:
        case ListingFieldKind::Feature:
            values.insert(field.column, choiceOf(field));
            break;
        case ListingFieldKind::Currency:
        case ListingFieldKind::Whole:
        case ListingFieldKind::Fraction:
        case ListingFieldKind::Double: {
            const std::optional<double> number = numberOf(field);
            if (!number)
                return &field;
            // Whole fields go through ListingRules::wholeNumber before they are stored; the other
            // number kinds keep the double as read.
            if (field.kind == ListingFieldKind::Whole)
                values.insert(field.column, ListingRules::wholeNumber(*number));
            else
                values.insert(field.column, *number);
            break;
        }
        case ListingFieldKind::Memo:
            values.insert(field.column, memo(field)->toPlainText());
            break;
        }
    }
    return nullptr;
}

void ListingFields::fillCriteria(desk::data::ListingCriteria &c) const
{
    // For a column this table lacks, number and choice give 0 and empty, so every criterion is
    // still filled.
    c.price = number(QStringLiteral("PREZZO"));
    c.area = number(QStringLiteral("MQ"));
    c.rooms = number(QStringLiteral("NR_LOCALI"));
    c.bathrooms = number(QStringLiteral("NR_SERVIZI"));
    // Bedrooms are reduced the same way read would store a Whole field, so matching sees the value
    // a save would write.
    c.bedrooms = ListingRules::wholeNumber(number(QStringLiteral("NR_CAMERE")));
    c.garage = choice(QStringLiteral("BOX_AUTO"));
    c.balcony = choice(QStringLiteral("BALCONE"));
    c.terrace = choice(QStringLiteral("TERRAZZO"));
    c.cellar = choice(QStringLiteral("CANTINA"));
    c.garden = choice(QStringLiteral("GIARDINO"));
    c.condition = choice(QStringLiteral("CONDIZIONI"));
    c.lift = choice(QStringLiteral("ASCENSORE"));
    c.airConditioning = choice(QStringLiteral("CONDIZIONATORE"));
}

const ListingField *ListingFields::find(const QString &column) const
{
    for (const ListingField &field : m_fields) {
        // This is a linear search, so if a column was added twice, the first field added wins.
        if (field.column == column)
            return &field;
    }
    return nullptr;
}

const ListingField *ListingFields::find(const QWidget *widget) const
{
    for (const ListingField &field : m_fields) {
        if (field.widget == widget)
            return &field;
    }
    return nullptr;
}

void ListingFields::showNumber(const ListingField &field, double value)
{
    // The text and the unrounded value are both kept, so numberOf can later tell whether the user
    // changed the text.
    const QString text = field.kind == ListingFieldKind::Currency
                             ? ListingRules::formatCurrency(value)
                             : ListingRules::formatNumber(value);
    m_shown.insert(field.widget, {text, value});
    lineEdit(field)->setText(text);
}

std::optional<double> ListingFields::numberOf(const ListingField &field) const
{
    const QString text = lineEdit(field)->text();
    const auto shown = m_shown.constFind(field.widget);
    // Only the text is compared, so an edit that the user types and then reverts to the shown text
    // still returns the remembered value.
    if (shown != m_shown.constEnd() && shown->text == text)
        return shown->value;
    // Any other text is parsed afresh, so its value is only as precise as what was typed.
    return typedNumber(field, text);
}

std::optional<double> ListingFields::typedNumber(const ListingField &field, const QString &text)
{
    const std::optional<double> value = ListingRules::parseNumber(text);
    // A price the database cannot hold is no price: refused like any text that is no number.
    if (value && field.kind == ListingFieldKind::Currency &&
        std::fabs(*value) > common::kLargestPrice)
        return std::nullopt;
    return value;
}

void ListingFields::finishNumberEdit(QWidget *widget)
{
    const ListingField *field = find(widget);
    // Only currency edits are reformatted; the other kinds keep their typed text until the next
    // show or clear.
    if (!field || field->kind != ListingFieldKind::Currency)
        return;
    const auto shown = m_shown.constFind(widget);
    // Text that still matches the shown form is left alone, which keeps the unrounded value behind
    // it instead of replacing it with the rounded one.
    if (shown != m_shown.constEnd() && shown->text == lineEdit(*field)->text())
        return;
    // Text that cannot be read is left as typed so the user can correct it; read reports that
    // field when a save is attempted.
    if (const std::optional<double> value = typedNumber(*field, lineEdit(*field)->text()))
        showNumber(*field, *value);
}

double ListingFields::number(const QString &column) const
{
    const ListingField *field = find(column);
    // Both a text that cannot be read and a column with no field count as 0 here.
    return field ? numberOf(*field).value_or(0) : 0;
}

QString ListingFields::choice(const QString &column) const
{
    // A column with no field gives empty, the same as a list with nothing chosen.
    const ListingField *field = find(column);
    return field ? choiceOf(*field) : QString();
}

QStringList ListingFields::listItems(const QString &column)
{
    // Built once on first call; value() gives an empty list for any column not in this table.
    static const QHash<QString, QStringList> items = {
        {QStringLiteral("DISPONIBILITA"),
         {QString(), QStringLiteral("libero"), QStringLiteral("occupato"),
          QStringLiteral("nuda proprietà"), QStringLiteral("affittato")}},
        {QStringLiteral("CUCINA"),
         {QString(), QStringLiteral("abitabile"), QStringLiteral("angolo cottura"),
          QStringLiteral("cucinotto"), QStringLiteral("semiabitabile")}},
        {QStringLiteral("PIANO"),
         {QString(), QStringLiteral("seminterrato"), QStringLiteral("pianoterra"),
          QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
          QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral(">7"),
          QStringLiteral("ultimo"), QStringLiteral("piano rialzato"),
          QStringLiteral("su più livelli")}},
        {QStringLiteral("RISCALDAMENTO"),
         {QString(), QStringLiteral("autonomo"), QStringLiteral("centralizzato"),
          QStringLiteral("assente")}},
        {QStringLiteral("BOX_AUTO"),
         {QString(), QStringLiteral("nessuno"), QStringLiteral("singolo"), QStringLiteral("doppio"),
          QStringLiteral("posto auto")}},
        {QStringLiteral("CONDIZIONI"),
         {QString(), QStringLiteral("abitabile"), QStringLiteral("buono"), QStringLiteral("nuovo"),
          QStringLiteral("ottimo"), QStringLiteral("ristrutturato"),
          QStringLiteral("da ristrutturare")}},
        {QStringLiteral("GIARDINO"),
         {QString(), QStringLiteral("nessuno"), QStringLiteral("privato"),
          QStringLiteral("comune")}},
    };
    return items.value(column);
}

const QList<ListingCaptionedColumn> &ListingFields::features()
{
    static const QList<ListingCaptionedColumn> all = {
        {QStringLiteral("SOGGIORNO"), QStringLiteral("Soggiorno")},
        {QStringLiteral("STUDIO"), QStringLiteral("Studio")},
        {QStringLiteral("RIPOSTIGLIO"), QStringLiteral("Ripostiglio")},
        {QStringLiteral("TAVERNA"), QStringLiteral("Taverna")},
        {QStringLiteral("SOFFITTA"), QStringLiteral("Soffitta")},
        {QStringLiteral("SOPPALCO"), QStringLiteral("Soppalco")},
        {QStringLiteral("BALCONE"), QStringLiteral("Balcone")},
        {QStringLiteral("TERRAZZO"), QStringLiteral("Terrazzo")},
        {QStringLiteral("MANSARDA"), QStringLiteral("Mansarda")},
        {QStringLiteral("CANTINA"), QStringLiteral("Cantina")},
        {QStringLiteral("CONDIZIONATORE"), QStringLiteral("Condizionatore")},
        {QStringLiteral("ARREDATO"), QStringLiteral("Arredato")},
        {QStringLiteral("ASCENSORE"), QStringLiteral("Ascensore")},
    };
    return all;
}

const QList<ListingCaptionedColumn> &ListingFields::descriptions()
{
    static const QList<ListingCaptionedColumn> all = {
        {QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione in Italiano")},
        {QStringLiteral("DESCRIZIONE_VETRINA"), QStringLiteral("Descrizione per Vetrina")},
        {QStringLiteral("DESCRIZIONE_ING"), QStringLiteral("Descrizione in Inglese")},
        {QStringLiteral("DESCRIZIONE_FRA"), QStringLiteral("Descrizione in Francese")},
        {QStringLiteral("DESCRIZIONE_TED"), QStringLiteral("Descrizione in Tedesco")},
        {QStringLiteral("DESCRIZIONE_SPA"), QStringLiteral("Descrizione in Spagnolo")},
    };
    return all;
}

} // namespace desk::listings
