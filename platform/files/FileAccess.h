#pragma once

#include <optional>

namespace platform::files {

// The rights a new file is given before its first byte.
struct FileAccess {
    int mode = 0600; // permission bits, set exactly (the umask does not narrow them)
    // The file's group; when the system refuses it (a user outside that group), the file
    // keeps the group it was created with and gets `mode` without the group's bits.
    std::optional<unsigned> groupId;
};

} // namespace platform::files
