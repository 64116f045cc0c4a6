#pragma once

#include <QString>

namespace desk::shell {

class MainMenu;
class MenuWiring;

// Stampe: the three listing sheets, the request sheet and the appointment print.
void wireReportsMenu(MenuWiring &wiring, const MainMenu &menu);

// The caption of the listing-sheet form opened from a menu item: "Selezione Annunci per "
// and the item's text without its accelerator mark.
QString listingSheetCaption(const QString &itemText);

} // namespace desk::shell
