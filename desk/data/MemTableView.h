#pragma once

#include <QList>

#include <algorithm>

namespace desk::data {

// Which records an in-memory table holds: all of them (the full list), or the records of a
// list of IDs. A match view is such a list that holds the matches of one record of the other
// kind: refreshing a record keeps it to the records that match that one (a record that stops
// matching leaves the view, one that starts matching joins it). Each table orders its views
// itself. Any number of IDs; repeats count once.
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
    // The matches of the record of the other kind (a request for MemTableAnnunci, a listing
    // for MemTableRichieste) of the given ID.
    static MemTableView matchesOf(int recordId, QList<int> ids)
    {
        MemTableView view = ofRecords(std::move(ids));
        view.m_matchesOf = recordId;
        return view;
    }

    bool isFullList() const { return m_full; }
    // Views of IDs: the IDs, ascending, without repeats.
    const QList<int> &ids() const { return m_ids; }
    bool contains(int id) const
    {
        return m_full || std::binary_search(m_ids.begin(), m_ids.end(), id);
    }
    // Match views: the record whose matches they hold; 0 for the other views.
    int matchesOf() const { return m_matchesOf; }

    // The same view with the record added or taken away (a view of IDs only).
    MemTableView with(int id) const
    {
        MemTableView view = *this;
        if (!m_full && !contains(id))
            view.m_ids.insert(std::lower_bound(view.m_ids.begin(), view.m_ids.end(), id), id);
        return view;
    }
    MemTableView without(int id) const
    {
        MemTableView view = *this;
        view.m_ids.removeOne(id);
        return view;
    }

    bool operator==(const MemTableView &) const = default;

private:
    MemTableView() = default;
    bool m_full = true;
    QList<int> m_ids;
    int m_matchesOf = 0;
};

} // namespace desk::data
