#pragma once

#include <QString>

namespace desk::media {

// The shell's "open" for listing media: the desktop's registered program shows a photo or
// plays a video. Stored paths and links come from the database, which other programs (the
// portal import, other seats) write too, so nothing is opened that would run something:
//  - a file only when it is a regular file (links followed) that no one may execute and that
//    is neither a program, a script nor a desktop entry by its name or its contents;
//  - a link only with the http or https scheme and a host.
// GUI thread only.
class MediaShellOpen {
public:
    static bool mayOpenFile(const QString &path);
    static bool mayOpenLink(const QString &text);

    // Opens the file when mayOpenFile(); true when it was handed to the desktop.
    static bool openFile(const QString &path);
    // A text that is an http or https link opens as a link, any other as a file.
    static bool openFileOrLink(const QString &text);

    // Whether the text is written as an http or https address (no file to copy).
    static bool isWebLink(const QString &text);
};

} // namespace desk::media
