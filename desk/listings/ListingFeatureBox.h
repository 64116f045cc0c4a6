#pragma once

#include <QCheckBox>

namespace desk::listings {

// A box of the listing editor that a load may show grayed ("not stated": a stored text other
// than 'S' and 'N').
//  - The thirteen features are three-state boxes: clicks go clear → ticked → grayed → clear,
//    so a feature can be stated yes, stated no, or put back to not stated.
//  - "Pr.Vis.", "Indirizzo Visib." and "Mappa" are two-state boxes that a load may gray:
//    clicks go from grayed or clear to ticked and from ticked to clear.
class ListingFeatureBox : public QCheckBox {
    Q_OBJECT

public:
    enum class States { Three, Two };

    explicit ListingFeatureBox(const QString &text, States states = States::Three,
                               QWidget *parent = nullptr);

    States states() const { return m_states; }

protected:
    void nextCheckState() override;

private:
    States m_states = States::Three;
};

} // namespace desk::listings
