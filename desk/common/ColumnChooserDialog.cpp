/*
 * Builds a modal list of checkable column titles from the caller's titles and visibility flags,
 * and gives the ticks back as booleans in the same column order. The Conferma button closes the
 * dialog only while at least one column is ticked, so an acceptance through it always leaves at
 * least one true in visibleColumns().
 */
#include "desk/common/ColumnChooserDialog.h"

#include "desk/common/Prompter.h"
#include "desk/common/WindowLook.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace desk::common {

ColumnChooserDialog::ColumnChooserDialog(const QStringList &titles, const QList<bool> &visible,
                                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ColumnChooser"));
    setWindowTitle(QStringLiteral("Scelta Colonne"));
    desk::common::applyWindowLook(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListColonne"));
    for (int i = 0; i < titles.size(); ++i) {
        auto *item = new QListWidgetItem(titles.at(i), m_list);
        // Enabled and checkable but not selectable: rows show no selection, and only the tick
        // state matters.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // A column past the end of visible starts unticked, so three titles with {true} tick only
        // the first.
        item->setCheckState(i < visible.size() && visible.at(i) ? Qt::Checked : Qt::Unchecked);
    }
    auto *confirmButton = new QPushButton(QStringLiteral("&Conferma"), this);
    confirmButton->setObjectName(QStringLiteral("ButtonConferma"));
    // As the default button, Enter also goes through confirm() and its check.
    confirmButton->setDefault(true);
    connect(confirmButton, &QPushButton::clicked, this, &ColumnChooserDialog::confirm);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirmButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(260, 360);
}

QList<bool> ColumnChooserDialog::visibleColumns() const
{
    QList<bool> result;
    for (int i = 0; i < m_list->count(); ++i)
        result << (m_list->item(i)->checkState() == Qt::Checked);
    return result;
}

void ColumnChooserDialog::confirm()
{
    // Reads every tick afresh; with none ticked the warning shows and the dialog stays open for
    // another choice.
    if (!visibleColumns().contains(true)) {
        desk::common::prompter().warning(
            windowTitle(), QStringLiteral("Almeno una Colonna deve essere visibile!"));
        return;
    }
    accept();
}

} // namespace desk::common
