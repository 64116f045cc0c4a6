/*
 * Builds the ten captioned read-only boxes in a grid and fills them by position. Box i takes value
 * i of the list given to setValues, and fields() hands the boxes out in that same order.
 */
#include "outbound/messaging/ListingFieldsPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace outbound::messaging {

namespace {

// Box i gets caption i and value i, so this order must match the lists passed to setValues.
const char *const kCaptions[ListingFieldsPanel::kFieldCount] = {
    "Riferimento", "Comune", "Tipologia Immobile", "Tipologia Annuncio", "Località",
    "Prezzo",      "MQ",     "N° Locali",          "N° Servizi",         "N° Camere"};

constexpr int kPerRow = 5;

} // namespace

ListingFieldsPanel::ListingFieldsPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelTop"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(1);
    for (int index = 0; index < kFieldCount; ++index) {
        auto *edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setObjectName(QStringLiteral("Field") + QString::number(index));
        auto *caption = new QLabel(QString::fromUtf8(kCaptions[index]), this);
        caption->setBuddy(edit);
        // Each group of five fields takes two grid rows, captions above boxes: index 7 goes to
        // caption row 2, box row 3, column 2.
        const int row = index / kPerRow * 2;
        const int column = index % kPerRow;
        layout->addWidget(caption, row, column);
        layout->addWidget(edit, row + 1, column);
        m_fields << edit;
    }
    for (int column = 0; column < kPerRow; ++column)
        layout->setColumnStretch(column, 1);
}

void ListingFieldsPanel::setValues(const QStringList &values)
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // value(i) gives an empty string past the list's end, so a shorter list clears the
        // remaining boxes.
        m_fields[i]->setText(values.value(i));
        // The start of a value is what tells it: a box narrower than its text shows that.
        m_fields[i]->setCursorPosition(0);
    }
}

} // namespace outbound::messaging
