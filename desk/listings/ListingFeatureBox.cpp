#include "desk/records/ListingFeatureBox.h"

namespace desk::records {

ListingFeatureBox::ListingFeatureBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    setTristate(true);
}

void ListingFeatureBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace desk::records
