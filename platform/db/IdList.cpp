/*
 * Builds the "?, ?" marker list for an IN clause and cuts long ID lists into slices that each fit
 * one statement.
 */
#include "IdList.h"

namespace platform::db {

QString placeholders(int count)
{
    QString s;
    s.reserve(count * 3);
    for (int i = 0; i < count; ++i)
        s += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return s;
}

void forEachIdChunk(const QList<int> &ids, const std::function<void(const QList<int> &)> &f,
                    int chunkSize)
{
    // mid clips the last slice: 2500 IDs with a chunk size of 1000 give slices of 1000, 1000 and
    // 500.
    for (qsizetype at = 0; at < ids.size(); at += chunkSize)
        f(ids.mid(at, chunkSize));
}

} // namespace platform::db
