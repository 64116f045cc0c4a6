#pragma once

#include <QList>

#include <algorithm>

namespace desk::data {

// Which records an in-memory table holds: all of them (the full list), or the records of a
// list of IDs (a match view: the matches of one record of the other kind). Each table orders
// its views itself. Any number of IDs; repeats count once.
class MemTableView {
public:
    static MemTableView fullList() { return MemTableView(); }
    static MemTableView ofRecords(QList<int> ids)
    {
        MemTableView view;
        view.m_full = false;
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        view.m_ids = std::move(ids);
        return view;
    }

    bool isFullList() const { return m_full; }
    // Match views: the IDs, ascending, without repeats.
    const QList<int> &ids() const { return m_ids; }
    bool contains(int id) const
    {
        return m_full || std::binary_search(m_ids.begin(), m_ids.end(), id);
    }

    bool operator==(const MemTableView &) const = default;

private:
    MemTableView() = default;
    bool m_full = true;
    QList<int> m_ids;
};

} // namespace desk::data
