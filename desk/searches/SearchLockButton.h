#pragma once

#include <QToolButton>

namespace platform::db {
class Database;
}

namespace desk::searches {

// The lock button of a search (SpeedButtonLock, "Mantieni aperta alla prossima esecuzione"):
// pressed, the search opens by itself at the next start. Pressing or releasing it by hand
// writes OPZIONI.AUTO_FORM (the search's own value, or 0); pressing it releases the lock
// buttons of the other open searches, without writing, since the value now names this one.
// A write that fails leaves the button as it was and throws the error on.
class SearchLockButton : public QToolButton {
    Q_OBJECT

public:
    // `autoForm`: the AUTO_FORM value of this search (AutoFormOption::kListingSearch ...).
    SearchLockButton(int autoForm, platform::db::Database &database, QWidget *parent = nullptr);
    ~SearchLockButton() override;

    int autoForm() const { return m_autoForm; }
    // Shows the button pressed exactly when the stored value names this search; writes nothing.
    void loadFromOptions();
    // As a click of the user: turns the button and writes the value.
    void press(bool down);

private:
    int m_autoForm = 0;
    platform::db::Database &m_database;
};

} // namespace desk::searches
