#pragma once

#include "outbound/portal/PublicationStore.h"

#include "platform/exchange/PortalXmlElement.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace outbound::portal {

enum class ListingOperation { New, Changed };

// The listing XML file's tree for one listing sent to the portal: the root "Annunci" with one
// "Annuncio", whose children come in the order the portal reads them (operazione "N" or "M",
// the portal's id, the listing's columns, then "images" and "videos" when it has any).
// Numbers are written with the Italian decimal comma whatever the machine's locale: the portal
// reads them that way.
platform::exchange::PortalXmlElement listingDescription(ListingOperation operation,
                                                        std::optional<qint64> portalListingId,
                                                        const PublishedListing &listing);

// How the XML writes a floating-point column: general format, up to 15 significant digits,
// decimal comma, no thousands separators; empty for null.
QString portalNumber(const QVariant &value);

// The file-name part of a stored path, Windows ("C:\Foto\a.jpg") or Linux.
QString storedFileName(const QString &path);

} // namespace outbound::portal
