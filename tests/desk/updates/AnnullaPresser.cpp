/*
 * Clicks the wait window's Annulla through a WhenReady poll. The poll waits until the button is
 * shown and the caller's `ready` also holds; its action then starts the timer and clicks.
 */
#include "tests/desk/updates/AnnullaPresser.h"

#include "desk/common/TFormTransazioneRemota.h"

#include <QPushButton>
#include <QTest>

namespace tests {

namespace {

// The wait window's "Annulla" while the user could press it; nullptr otherwise.
QPushButton *shownAnnulla()
{
    desk::common::TFormTransazioneRemota *window = desk::common::FormTransazioneRemota();
    if (!window || !window->isVisible())
        return nullptr;
    auto *button = window->findChild<QPushButton *>(QStringLiteral("ButtonAnnulla"));
    return button && button->isVisible() ? button : nullptr;
}

} // namespace

AnnullaPresser::AnnullaPresser(std::function<bool()> ready)
    : m_press([ready = std::move(ready)] { return shownAnnulla() && ready(); },
              [this] {
                  // Started before the click, so sincePress() also covers the click and the call
                  // it breaks off.
                  m_sincePress.start();
                  QTest::mouseClick(shownAnnulla(), Qt::LeftButton);
              })
{
}

} // namespace tests
