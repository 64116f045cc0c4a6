#pragma once

#include <QString>

#include <stdexcept>

namespace desk::common {

// A system folder or temporary file that could not be provided. what() is the Italian
// message for the user (UTF-8).
class SystemPathError : public std::runtime_error {
public:
    explicit SystemPathError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// System folders and names by the index the callers have always used. Folder results end
// with "/" (the Linux separator). A query the system does not answer, or a folder with no
// Linux counterpart, gives an empty text (never a lone "/", which would name the root
// folder). Never throws.
//
//   0  the temporary folder: $TMPDIR, else /tmp
//   1  the system library folder, /usr/lib/ (the place of the Windows system folder)
//   2  the system installation folder, /usr/ (the place of the Windows folder)
//   3  the user's login name, upper-cased
//   4  the user's autostart folder: $XDG_CONFIG_HOME/autostart/ (~/.config/autostart/)
//   5  empty: Linux has no "Send to" folder
//   6  the host name without its domain, upper-cased
//   7  the system's message for the current errno; call it right after the failing call
//   8  createTempFile()'s new file, or an empty text when it cannot be created
//   9  the user's data folder: $XDG_DATA_HOME/ (~/.local/share/)
//  10  the user's desktop folder (XDG user dirs, ~/Desktop/)
//  11  the user's application-menu folder: $XDG_DATA_HOME/applications/
//  12  the program's own version text, as getVersionString gives it
//  13  the user's desktop folder, as 10 (Linux has no desktop shared by all users)
//  14  the user's documents folder (XDG user dirs, ~/Documents/)
// Any other index gives an empty text.
QString getSystemPath(int index);

// The private temporary folder of the current user, "<temporary folder>/zelk-<uid>/" (with
// the trailing "/"), created with mode 0700 when missing. Throws SystemPathError when it
// cannot be created, or when what stands there is not a folder (a symbolic link counts as
// not a folder), is not owned by the current user, or is not of mode 0700: others could
// read or plant files in it.
QString privateTempFolder();

// Creates a new, empty file in privateTempFolder() and returns its full path. The file is
// created exclusively with mode 0600 under a name no one else can guess or take first
// ("~" + six random characters + `suffix`), so it never replaces an existing file and two
// calls never give the same name. The caller owns the file and deletes it after use.
// `suffix` must not contain "/". Throws SystemPathError when the file cannot be created.
QString createTempFile(const QString &suffix = QStringLiteral(".tmp"));

} // namespace desk::common
