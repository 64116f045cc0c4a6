/*
 * Gives a form's filter controls two behaviours from one QObject child. A focus tint is driven by
 * the application-wide focusChanged signal, and Delete on a combo box empties it, through an event
 * filter on the box and on its line edit. Registered and painted controls are held through
 * QPointer, so a destroyed control is skipped.
 */
#include "desk/searches/FilterControls.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace desk::searches {

FilterControls::FilterControls(QWidget *form) : QObject(form)
{
    connect(qApp, &QApplication::focusChanged, this, &FilterControls::focusChanged);
}

QColor FilterControls::focusColour()
{
    return QColor(0xEA, 0xB2, 0x84);
}

void FilterControls::addFocusColour(QWidget *control)
{
    m_coloured.append(control);
}

QWidget *FilterControls::controlOf(QWidget *widget) const
{
    // Maps the newly focused widget to the registered control that is that widget or contains it.
    // Focus moving into a combo box's inner line edit therefore still counts as the combo box.
    for (const QPointer<QWidget> &control : m_coloured) {
        if (control && widget && (control == widget || control->isAncestorOf(widget)))
            return control;
    }
    return nullptr;
}

void FilterControls::focusChanged(QWidget *, QWidget *now)
{
    QWidget *entered = controlOf(now);
    // Restores every painted control except the one just entered, walking from the end so removeAt
    // leaves the earlier indices valid.
    for (qsizetype i = m_painted.size() - 1; i >= 0; --i) {
        const Painted painted = m_painted[i];
        if (painted.control == entered)
            continue;
        if (painted.control)
            painted.control->setPalette(painted.palette);
        m_painted.removeAt(i);
    }
    // If the entered control was already painted it stays in the list, and this return keeps it
    // from being painted twice.
    if (!entered || !m_painted.isEmpty())
        return;
    m_painted.append({entered, entered->palette()});
    QPalette look = entered->palette();
    look.setColor(QPalette::Base, focusColour());
    look.setColor(QPalette::Button, focusColour());
    entered->setPalette(look);
}

void FilterControls::clearOnDelete(QComboBox *list, std::function<void()> cleared)
{
    m_cleared.insert(list, std::move(cleared));
    m_deleteKeys.insert(list, list);
    list->installEventFilter(this);
    if (QLineEdit *edit = list->lineEdit()) {
        m_deleteKeys.insert(edit, list);
        edit->installEventFilter(this);
    }
}

bool FilterControls::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Delete || key->modifiers() != Qt::NoModifier)
        return false;
    QComboBox *list = m_deleteKeys.value(watched);
    if (!list)
        return false;
    {
        // The box's signals are blocked while its choice is emptied, so the handler below applies
        // the filter just once.
        const QSignalBlocker block(list);
        list->setCurrentIndex(-1);
        if (list->isEditable())
            list->clearEditText();
    }
    if (const auto handler = m_cleared.value(list))
        handler();
    // Consuming the key keeps Delete from also acting on the line edit's text.
    return true;
}

} // namespace desk::searches
