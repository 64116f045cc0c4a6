#pragma once

#include <QCheckBox>

namespace desk::listings {

// The listing editor's three-state box: ticked (stated yes), clear (stated no) or grayed (not
// stated). Only a load makes it grayed; clicks go from grayed or clear to ticked and from
// ticked to clear, so a box once stated never goes back to "not stated".
class ListingFeatureBox : public QCheckBox {
    Q_OBJECT

public:
    explicit ListingFeatureBox(const QString &text, QWidget *parent = nullptr);

protected:
    void nextCheckState() override;
};

} // namespace desk::listings
