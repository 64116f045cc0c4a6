/*
 * A check box that can show grayed in either mode, with a click cycle that reaches grayed only in
 * three-state mode.
 */
#include "desk/listings/ListingFeatureBox.h"

namespace desk::listings {

ListingFeatureBox::ListingFeatureBox(const QString &text, States states, QWidget *parent)
    : QCheckBox(text, parent), m_states(states)
{
    // This is needed even for two-state boxes, because a load sets PartiallyChecked on them.
    setTristate(true);
}

void ListingFeatureBox::nextCheckState()
{
    switch (checkState()) {
    case Qt::Unchecked:
        setCheckState(Qt::Checked);
        break;
    case Qt::Checked:
        setCheckState(m_states == States::Three ? Qt::PartiallyChecked : Qt::Unchecked);
        break;
    case Qt::PartiallyChecked:
        setCheckState(m_states == States::Three ? Qt::Unchecked : Qt::Checked);
        break;
    }
}

} // namespace desk::listings
