#pragma once

#include "desk/data/FillPhases.h"
#include "desk/data/FillPlan.h"
#include "desk/data/FillReads.h"

#include "platform/db/Database.h"

#include <QList>

#include <functional>
#include <vector>

namespace desk::data {

struct MatchData;

// Carries out a fill's plan on the match data's workers, the one pool of threads of the fills:
// its reads at once, each on a worker's attachment, then the work that follows them, and
// adds where the time went to the phases. GUI thread only; the work given must not touch
// what the GUI thread uses meanwhile.
class FillRunner {
public:
    FillRunner(MatchData &data, const platform::db::ConnectionSettings &settings, RecordKind kind,
               FillPhases &phases);

    // The plan's reads: own (the table's reads of its own rows, into reads.own, the longest
    // first), the other kind's and the request lists' whole reads (those the snapshot spares
    // asking it first), and the send statistics of ids (every record when null). Returns
    // once all have ended, with the parts of the own rows merged.
    void read(const FillPlan &plan, std::vector<FillRead> own, const QList<int> *ids,
              FillReads &reads);
    // work on a worker while meanwhile runs on this thread.
    void alongside(const std::function<void()> &work, const std::function<void()> &meanwhile);
    // work(from, to) over count items in chunks, taken in turn by a worker and this thread
    // (fewer than a chunk: this thread alone).
    void share(int count, int chunk, const std::function<void(int from, int to)> &work);

private:
    void readWhole(const FillPlan &plan, std::vector<FillRead> &reads, FillReads &into);

    MatchData &m_data;
    const platform::db::ConnectionSettings &m_settings;
    RecordKind m_kind;
    FillPhases &m_phases;
};

} // namespace desk::data
