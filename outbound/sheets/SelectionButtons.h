#pragma once

#include <QString>

#include <functional>

class QBoxLayout;
class QWidget;

namespace outbound::sheets {

class SelectionList;

// The buttons of the two selection forms: "Seleziona Tutto", "Deseleziona Tutto", "Inverti
// Selezione" (tags 1, 0, 2) on the list, "Conferma" running `confirm`, "Annulla" closing
// `form`. Returns the row of buttons.
QBoxLayout *addSelectionButtons(QWidget *form, SelectionList *list,
                                const std::function<void()> &confirm);

} // namespace outbound::sheets
