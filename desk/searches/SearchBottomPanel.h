#pragma once

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QPushButton;

namespace desk::searches {

class RecordNavigator;
class SearchGrid;
class SearchLockButton;

// The bottom panel (PanelBottom) of a search window: the record navigator over its grid,
// the search's own buttons in the order they are added, then "Uscita", which closes the
// window, and the lock button that names the search opened at start (`autoForm`, an
// AutoFormOption value).
class SearchBottomPanel : public QWidget {
    Q_OBJECT

public:
    SearchBottomPanel(SearchGrid *grid, int autoForm, QWidget *form);

    // A button with the object name `name`; a click runs `click` behind the exception
    // boundary.
    QPushButton *addButton(const char *name, const QString &text, std::function<void()> click);

    RecordNavigator *navigator() const { return m_navigator; }
    SearchLockButton *lock() const { return m_lock; }

private:
    QHBoxLayout *m_row = nullptr;
    int m_nextButton = 0; // where the next button goes in the row
    RecordNavigator *m_navigator = nullptr;
    SearchLockButton *m_lock = nullptr;
};

} // namespace desk::searches
