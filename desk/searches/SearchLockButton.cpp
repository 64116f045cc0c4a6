/*
 * Implements the lock button of a search: a checkable padlock whose press writes this search's
 * AUTO_FORM value through AutoFormOption, and whose release writes kNone. Each button adds itself
 * to a file-wide list when it is built and removes itself when it is destroyed. A press can
 * therefore release the other buttons with setChecked() alone, which emits no clicked() and so
 * writes nothing for them.
 */
#include "desk/searches/SearchLockButton.h"

#include "desk/searches/AutoFormOption.h"

#include "desk/common/ExceptionBoundary.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace desk::searches {

namespace {

std::vector<SearchLockButton *> &openButtons()
{
    // A function-local static, so the list exists before the first button is made; it holds
    // pointers it does not own.
    static std::vector<SearchLockButton *> buttons;
    return buttons;
}

// A padlock, closed when `locked`.
QPixmap padlock(bool locked)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1.6));
    QPainterPath shackle;
    shackle.moveTo(5, 8);
    shackle.lineTo(5, 5);
    shackle.arcTo(QRectF(5, 1.5, 6, 6), 180, -180);
    shackle.lineTo(11, locked ? 8 : 5.5);
    p.drawPath(shackle);
    p.setPen(QPen(QColor(90, 70, 20), 1));
    p.setBrush(locked ? QColor(224, 178, 40) : QColor(190, 190, 190));
    p.drawRoundedRect(QRectF(3, 7.5, 10, 7.5), 1.5, 1.5);
    return picture;
}

} // namespace

SearchLockButton::SearchLockButton(int autoForm, platform::db::Database &database, QWidget *parent)
    : QToolButton(parent), m_autoForm(autoForm), m_database(database)
{
    setObjectName(QStringLiteral("SpeedButtonLock"));
    setToolTip(QStringLiteral("Mantieni aperta alla prossima esecuzione"));
    setCheckable(true);
    setAutoRaise(false);
    setFixedSize(26, 24);
    QIcon icon;
    icon.addPixmap(padlock(false), QIcon::Normal, QIcon::Off);
    icon.addPixmap(padlock(true), QIcon::Normal, QIcon::On);
    setIcon(icon);
    openButtons().push_back(this);
    // clicked() comes from the user (or click()), never from setChecked().
    connect(this, &QToolButton::clicked, this,
            [this](bool down) { common::runGuarded([&] { press(down); }); });
}

SearchLockButton::~SearchLockButton()
{
    auto &all = openButtons();
    // Erase-remove drops this button, so a later press in another search never touches a freed
    // one.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void SearchLockButton::loadFromOptions()
{
    setChecked(AutoFormOption::read(m_database) == m_autoForm);
}

void SearchLockButton::press(bool down)
{
    setChecked(down);
    // The check is set before the write; if the write throws, the check goes back to what it was
    // before the press and the error is rethrown.
    try {
        AutoFormOption::write(m_database, down ? m_autoForm : AutoFormOption::kNone);
    } catch (...) {
        setChecked(!down);
        throw;
    }
    // A release changes only this button; the other buttons are left as they are.
    if (!down)
        return;
    for (SearchLockButton *other : openButtons()) {
        if (other != this)
            other->setChecked(false);
    }
}

} // namespace desk::searches
