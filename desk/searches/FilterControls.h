#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>

#include <functional>

class QComboBox;
class QWidget;

namespace desk::searches {

// The manners of a search's filter controls:
//  - a control shows the focus colour RGB(234, 178, 132) while it has the focus, and its own
//    colour again when it loses it;
//  - the Delete key in a list empties its choice (and, in an editable list, its text) and
//    then runs the form's handler, which applies the filter again.
// Lives as a child of the form; the controls must be the form's too.
class FilterControls : public QObject {
    Q_OBJECT

public:
    explicit FilterControls(QWidget *form);

    void addFocusColour(QWidget *control);
    void clearOnDelete(QComboBox *list, std::function<void()> cleared);

    static QColor focusColour();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusChanged(QWidget *old, QWidget *now);
    QWidget *controlOf(QWidget *widget) const;

    struct Painted {
        QPointer<QWidget> control;
        QPalette palette;
    };
    QList<QPointer<QWidget>> m_coloured;
    QList<Painted> m_painted;
    QHash<QObject *, QComboBox *> m_deleteKeys; // the list, or its line edit, to its list
    QHash<QComboBox *, std::function<void()>> m_cleared;
};

} // namespace desk::searches
