#pragma once

#include <QtGlobal>

namespace outbound::portal {

// The largest files the publication and the import accept from the portal. The portal's lists
// and records are text of modest size and its photos pictures for a web page: anything much
// larger is a damaged or hostile transfer, refused (and deleted) rather than read or kept.
inline constexpr qint64 kMaxListFileBytes = qint64(64) << 20;    // listing list, clients, requests
inline constexpr qint64 kMaxListingFileBytes = qint64(16) << 20; // one listing
inline constexpr qint64 kMaxMediaFileBytes = qint64(64) << 20;   // one photo or video preview

// The longest path the photo and video rows hold (PATH_IMAGE).
inline constexpr int kMaxMediaPathLength = 255;

} // namespace outbound::portal
