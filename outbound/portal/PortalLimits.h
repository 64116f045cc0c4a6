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

// How much of the photo folder one import may fill. Listings portals take some tens of photos
// and a few videos a listing: what the server counts beyond these is left out (and said). A
// run writes at most kMaxMediaBytesPerImport of photos and previews and leaves at least
// kMinFreePhotoFolderBytes free on the photo folder's disk; past either it stops, resumable.
inline constexpr int kMaxPhotosPerListing = 100;
inline constexpr int kMaxVideosPerListing = 10;
inline constexpr qint64 kMaxMediaBytesPerImport = qint64(4) << 30;
inline constexpr qint64 kMinFreePhotoFolderBytes = qint64(1) << 30;

} // namespace outbound::portal
