#pragma once

#include <functional>

namespace platform::gridexport {

// Called by an exporter after each data row it has written, so that the window running the
// export can step its progress display. May be empty. May throw to abandon the export; the
// target file then stays as it was.
using RowProgress = std::function<void()>;

} // namespace platform::gridexport
