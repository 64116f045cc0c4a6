#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLineEdit;

namespace outbound::messaging {

// The listing's ten read-only boxes at the top of the e-mail window and of the list of its
// messages sent: Riferimento, Comune, Tipologia Immobile, Tipologia Annuncio, Località,
// Prezzo, MQ, N° Locali, N° Servizi, N° Camere, five to a row with each caption above its
// box, so that every box takes a fifth of the window's width and a price ("250.000,00 €")
// shows whole at the windows' design width. Boxes are named Field0 … Field9.
class ListingFieldsPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFieldCount = 10;

    explicit ListingFieldsPanel(QWidget *parent = nullptr);

    // The values in the boxes' order; missing ones empty the box.
    void setValues(const QStringList &values);
    const QList<QLineEdit *> &fields() const { return m_fields; }

private:
    QList<QLineEdit *> m_fields;
};

} // namespace outbound::messaging
