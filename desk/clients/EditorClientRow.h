#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace desk::clients {

// The client of the record a listing or request editor shows: the label "Cliente:", the list
// EditCliente and the buttons "Cerca Cliente", "Nuovo Cliente" and "Vai al Cliente". A saved
// record's client is locked: the list and "Nuovo Cliente" are disabled and "Cerca Cliente"
// reads "Mod. Cliente", which asks `unlockQuestion` before the user may change the client.
// The editor lays the widgets out and fills the list (IDs as item data).
class EditorClientRow : public QObject {
    Q_OBJECT

public:
    // `pick`: what "Cerca Cliente" does while the client is free (the client search's pick
    // mode); `chosen`: after the user has chosen a client in the list.
    EditorClientRow(QWidget *editor, QString unlockQuestion, std::function<void()> pick,
                    std::function<void()> chosen);

    QLabel *label() const { return m_label; }
    QComboBox *list() const { return m_list; }
    QPushButton *searchButton() const { return m_search; }

    void lock(bool locked);
    bool isLocked() const { return m_locked; }
    int selectedId() const; // 0 when none is selected
    // "Vai al Cliente" is enabled while a client is selected.
    void updateGoTo();

signals:
    void lockChanged(); // by lock(), also when the user unlocks through "Mod. Cliente"

private:
    void searchClicked();
    void goToClicked();

    QWidget *m_editor = nullptr;
    QString m_unlockQuestion;
    std::function<void()> m_pick;
    bool m_locked = false;
    QLabel *m_label = nullptr;
    QComboBox *m_list = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_goTo = nullptr;
};

} // namespace desk::clients
