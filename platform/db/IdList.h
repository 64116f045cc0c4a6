#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace platform::db {

// Firebird refuses an IN list of more than 1500 items. Callers with longer ID lists run their
// statement once per chunk: "... where ID in (" + placeholders(chunk.size()) + ")", binding
// the chunk's IDs by position.
inline constexpr int kMaxIdsPerStatement = 1000;

QString placeholders(int count); // "?, ?, ?"

// Calls f with consecutive slices of ids of at most chunkSize items (none for an empty list).
void forEachIdChunk(const QList<int> &ids, const std::function<void(const QList<int> &)> &f,
                    int chunkSize = kMaxIdsPerStatement);

} // namespace platform::db
