#include "tests/desk/updates/AnnullaPresser.h"

#include "desk/common/TFormTransazioneRemota.h"

#include <QPushButton>
#include <QTest>

namespace tests {

AnnullaPresser::AnnullaPresser(std::function<bool()> ready) : m_ready(std::move(ready))
{
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

void AnnullaPresser::poll()
{
    desk::common::TFormTransazioneRemota *window = desk::common::FormTransazioneRemota();
    if (!window || !window->isVisible() || !m_ready())
        return;
    auto *button = window->findChild<QPushButton *>(QStringLiteral("ButtonAnnulla"));
    if (!button || !button->isVisible())
        return;
    m_timer.stop();
    m_sincePress.start();
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace tests
