#pragma once

#include "platform/scheduler/GlanceView.h"

namespace platform::scheduler {

// The week of the display date, Monday to Sunday, its seven days laid out left to right.
class WeekView : public GlanceView {
    Q_OBJECT

public:
    explicit WeekView(QWidget *parent = nullptr);

    static QDate mondayOf(const QDate &date);

protected:
    QDate firstDateFor(const QDate &displayDate) const override;
    QString defaultTitle() const override;
    QString defaultCellTitle(const QDate &day) const override;
};

} // namespace platform::scheduler
