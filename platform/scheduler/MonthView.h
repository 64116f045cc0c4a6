#pragma once

#include "platform/scheduler/GlanceView.h"

namespace platform::scheduler {

// The month of the display date in six weeks from the Monday on or before its first day; the
// days of the months around it are shaded.
class MonthView : public GlanceView {
    Q_OBJECT

public:
    explicit MonthView(QWidget *parent = nullptr);

protected:
    QDate firstDateFor(const QDate &displayDate) const override;
    bool isInPeriod(const QDate &day) const override;
    QString defaultTitle() const override;
    QString defaultCellTitle(const QDate &day) const override;
};

} // namespace platform::scheduler
