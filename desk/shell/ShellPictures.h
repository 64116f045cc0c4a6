#pragma once

#include <QIcon>
#include <QImage>

namespace desk::shell {

// The main window's built-in pictures, painted at run time: the background tile of the client
// area, the default logo (shown until the agency names its own) and the pictures of the menu
// items and toolbar buttons.
class ShellPictures {
public:
    // The pictures of the menus and the toolbar, in the order of the main window's picture
    // list (listings, requests, quick search, clients, agenda), then the maker's services.
    enum class Picture { Listings, Requests, QuickSearch, Clients, Agenda, Services };

    // One picture drawn at `size` × `size` pixels on a transparent ground (the program's icon
    // is the listings' house, also drawn at build time for the desktop's icon theme).
    static QImage picture(Picture picture, int size);
    static QImage backgroundTile();
    static QImage defaultLogo();
    static QIcon icon(Picture picture);
};

} // namespace desk::shell
