#include "outbound/magazines/MinimiseOnlyFrame.h"

#include <QMdiSubWindow>

namespace outbound::magazines {

void keepMinimiseButtonOnly(QWidget *form)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    if (!frame || !(frame->windowFlags() & Qt::WindowMaximizeButtonHint))
        return;
    // New flags hide the frame and forget its size; both are given back.
    const QRect placement = frame->geometry();
    frame->setWindowFlags((frame->windowFlags() & ~Qt::WindowMaximizeButtonHint) |
                          Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint);
    frame->setGeometry(placement);
    frame->show();
}

} // namespace outbound::magazines
