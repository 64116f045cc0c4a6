#include "desk/common/WaitWindowScope.h"

#include "desk/common/TFormTransazioneRemota.h"
#include "desk/common/WindowPlacement.h"

#include <QCoreApplication>

namespace desk::common {

WaitWindowScope::WaitWindowScope()
{
    TFormTransazioneRemota *window = FormTransazioneRemota();
    if (!window) {
        window = new TFormTransazioneRemota(mainWindow());
        m_created = window;
    }
    m_window = window;
    window->show();
    QCoreApplication::processEvents();
}

TFormTransazioneRemota *WaitWindowScope::window() const
{
    return m_window.data();
}

WaitWindowScope::~WaitWindowScope()
{
    if (!m_created)
        return;
    m_created->close();
    // Freed now rather than later: until then it would still be the instance that the next
    // exchange finds and shows again.
    delete m_created.data();
}

} // namespace desk::common
