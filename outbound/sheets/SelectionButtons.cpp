/*
 * Builds the row of buttons under a selection list: three buttons that check, uncheck or invert
 * every item of the list, a stretch, then Conferma and Annulla. The buttons are parented to form,
 * while the returned layout still has to be placed by the caller.
 */
#include "outbound/sheets/SelectionButtons.h"

#include "desk/common/ExceptionBoundary.h"
#include "outbound/sheets/SelectionList.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace outbound::sheets {

QBoxLayout *addSelectionButtons(QWidget *form, SelectionList *list,
                                const std::function<void()> &confirm)
{
    auto *row = new QHBoxLayout;
    // Each entry pairs an object name and caption with a SelectionList member, called through the
    // pointer in the loop below.
    const struct {
        const char *name;
        const char *caption;
        void (SelectionList::*choose)();
    } choices[] = {{"ButtonSelezionaTutto", "Seleziona Tutto", &SelectionList::checkAll},
                   {"ButtonDeselezionaTutto", "Deseleziona Tutto", &SelectionList::uncheckAll},
                   {"ButtonInvertiSelezione", "Inverti Selezione", &SelectionList::invertChecks}};
    for (const auto &c : choices) {
        auto *button = new QPushButton(QString::fromLatin1(c.caption), form);
        button->setObjectName(QLatin1String(c.name));
        // With list as the context object, the connection ends when the list is destroyed.
        QObject::connect(button, &QPushButton::clicked, list,
                         [list, choose = c.choose] { (list->*choose)(); });
        row->addWidget(button);
    }
    // The stretch pushes Conferma and Annulla to the right end of the row.
    row->addStretch();
    auto *confirmButton = new QPushButton(QStringLiteral("Conferma"), form);
    confirmButton->setObjectName(QStringLiteral("ButtonConferma"));
    // confirm is wrapped by desk::common::guarded before it is connected, with form as the context
    // object.
    QObject::connect(confirmButton, &QPushButton::clicked, form, desk::common::guarded(confirm));
    auto *cancelButton = new QPushButton(QStringLiteral("Annulla"), form);
    cancelButton->setObjectName(QStringLiteral("ButtonAnnulla"));
    QObject::connect(cancelButton, &QPushButton::clicked, form, [form] { form->close(); });
    row->addWidget(confirmButton);
    row->addWidget(cancelButton);
    return row;
}

} // namespace outbound::sheets
