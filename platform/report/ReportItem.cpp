/*
 * Items that do not grow take their design height when printed.
 */
#include "platform/report/ReportItem.h"

namespace platform::report {

double ReportItem::printHeight(const RenderContext &context) const
{
    Q_UNUSED(context);
    return m_geometry.height();
}

} // namespace platform::report
