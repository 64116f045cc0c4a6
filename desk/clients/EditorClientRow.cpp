/*
 * Creates the client row's label, list and three buttons as children of the editor and connects
 * them, with each handler wrapped in guarded. Choosing in the list refreshes "Vai al Cliente" and
 * then calls the editor's `chosen`. "Cerca Cliente" runs `pick`, or while locked asks whether to
 * unlock. "Nuovo Cliente" opens the client form on a new client, and "Vai al Cliente" opens it on
 * the selected ID. lock() is the only place the locked state changes, so each change, including
 * the user's unlock, emits lockChanged.
 */
#include "desk/clients/EditorClientRow.h"

#include "desk/clients/TFormInsVarClienti.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/Prompter.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace desk::clients {

using common::guarded;

namespace {

QPushButton *rowButton(QWidget *editor, const QString &caption, const char *name)
{
    auto *button = new QPushButton(caption, editor);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

EditorClientRow::EditorClientRow(QWidget *editor, QString unlockQuestion,
                                 std::function<void()> pick, std::function<void()> chosen)
    : QObject(editor), m_editor(editor), m_unlockQuestion(std::move(unlockQuestion)),
      m_pick(std::move(pick))
{
    m_label = new QLabel(QStringLiteral("Cliente:"), editor);
    m_label->setObjectName(QStringLiteral("LabelCliente"));
    m_list = new QComboBox(editor);
    m_list->setObjectName(QStringLiteral("EditCliente"));
    m_search = rowButton(editor, QStringLiteral("Cerca Cliente"), "ButtonCercaCliente");
    m_new = rowButton(editor, QStringLiteral("Nuovo Cliente"), "ButtonNuovoCliente");
    m_goTo = rowButton(editor, QStringLiteral("Vai al Cliente"), "ButtonCliente");
    // Starts disabled because the list starts empty; updateGoTo turns it on once an item is
    // current.
    m_goTo->setEnabled(false);

    // activated fires only on the user's choice, so the editor must call updateGoTo itself after
    // filling the list; here it runs before `chosen`, so the callback already sees the button
    // matching the selection.
    connect(m_list, &QComboBox::activated, this, guarded([this, chosen = std::move(chosen)] {
                updateGoTo();
                chosen();
            }));
    connect(m_search, &QPushButton::clicked, this, guarded([this] { searchClicked(); }));
    connect(m_new, &QPushButton::clicked, this,
            guarded([] { common::openChildForm<TFormInsVarClienti>()->editClient(0); }));
    connect(m_goTo, &QPushButton::clicked, this, guarded([this] { goToClicked(); }));
}

// The search button is never disabled, only relabelled, because while locked it is the way to
// unlock.
void EditorClientRow::lock(bool locked)
{
    m_locked = locked;
    m_list->setEnabled(!locked);
    m_new->setEnabled(!locked);
    m_search->setText(locked ? QStringLiteral("Mod. Cliente") : QStringLiteral("Cerca Cliente"));
    emit lockChanged();
}

int EditorClientRow::selectedId() const
{
    // Index -1 means no item; an item whose data is not a number also gives 0 through toInt.
    return m_list->currentIndex() < 0 ? 0 : m_list->currentData().toInt();
}

void EditorClientRow::updateGoTo()
{
    m_goTo->setEnabled(m_list->currentIndex() >= 0);
}

void EditorClientRow::searchClicked()
{
    if (!m_locked) {
        m_pick();
        return;
    }
    // The default reply is No, so pressing Enter keeps the lock; only Yes unlocks, and through
    // lock(false), so lockChanged is emitted.
    if (common::prompter().askYesNo(m_editor->windowTitle(), m_unlockQuestion, common::Reply::No,
                                    common::MessageIcon::Warning))
        lock(false);
}

void EditorClientRow::goToClicked()
{
    // 0 stands for no selection, and then nothing opens.
    if (const int clientId = selectedId(); clientId != 0)
        common::openChildForm<TFormInsVarClienti>()->editClient(clientId);
}

} // namespace desk::clients
