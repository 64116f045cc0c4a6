#pragma once

#include <QtGlobal>

namespace outbound::portal {

// The largest files the publication and the import accept from the portal. The portal's lists
// and records are text of modest size and its photos pictures for a web page: anything much
// larger is a damaged or hostile transfer, refused (and deleted) rather than read or kept.
//
// The lists (the listing list, the clients, the requests): an Italian agency keeps a few
// thousand clients and requests at most (a request comes once per town it names) and far
// fewer listings than that on the portal, so 100,000 records is ten times a large agency's;
// a client's record, the longest, is some 150 to 300 bytes with its notes, so 32 MiB holds
// the cap of records. Read with only the columns their readers take, a list at both caps costs
// well under 256 MiB of memory (docs/installation.md has the figures).
inline constexpr qint64 kMaxListFileBytes = qint64(32) << 20;
inline constexpr int kMaxListRecords = 100000;
// One listing: one record, whose descriptions in five languages are its bulk; a few records
// more are read (and only the first used) rather than refused.
inline constexpr qint64 kMaxListingFileBytes = qint64(16) << 20;
inline constexpr int kMaxListingRecords = 16;
inline constexpr qint64 kMaxMediaFileBytes = qint64(64) << 20; // one photo or video preview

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
