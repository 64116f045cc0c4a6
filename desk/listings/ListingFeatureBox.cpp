#include "desk/listings/ListingFeatureBox.h"

namespace desk::listings {

ListingFeatureBox::ListingFeatureBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    setTristate(true);
}

void ListingFeatureBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace desk::listings
