#pragma once

namespace platform::gridexport {

// The file formats a grid can be written to. The numbering is the one the export menus carry
// in their items (0 Excel … 3 XML).
enum class ExportFormat { Excel, Html, Csv, Xml };

} // namespace platform::gridexport
