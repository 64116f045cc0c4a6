#include "desk/requests/PropertyTypeTree.h"

#include <algorithm>

namespace desk::requests {

// Rows must arrive grouped. A group ID that comes back after a different group starts a second
// group with the same ID.
void PropertyTypeTree::fill(const QList<Row> &rows)
{
    m_groups.clear();
    for (const Row &row : rows) {
        // The group's own check state starts unchecked; its types are appended by the next line.
        if (m_groups.isEmpty() || m_groups.last().groupId != row.groupId)
            m_groups.append({row.groupText, row.groupId, false, {}});
        m_groups.last().types.append({row.typeText, row.typeId, false});
    }
}

void PropertyTypeTree::clear()
{
    for (Group &group : m_groups) {
        group.checked = false;
        for (Type &type : group.types)
            type.checked = false;
    }
}

// Groups are addressed by index and types by position, which stay valid until the next fill.
QList<int> PropertyTypeTree::load(const QList<int> &typeIds)
{
    clear();
    // A duplicate key only checks the same node again.
    for (int typeId : typeIds) {
        bool found = false;
        for (Group &group : m_groups) {
            for (Type &type : group.types) {
                if (type.typeId == typeId) {
                    type.checked = true;
                    found = true;
                    // This exits only the inner loop. The found flag then stops the outer one, so
                    // a key held by two groups checks only the node in the earlier group.
                    break;
                }
            }
            if (found)
                break;
        }
    }
    QList<int> withChecked;
    for (int g = 0; g < m_groups.size(); ++g) {
        Group &group = m_groups[g];
        const auto checked = [](const Type &t) { return t.checked; };
        if (std::any_of(group.types.begin(), group.types.end(), checked))
            withChecked.append(g);
        // The emptiness test keeps a group with no types unchecked, since all_of over an empty
        // range is true.
        if (!group.types.isEmpty() && std::all_of(group.types.begin(), group.types.end(), checked))
            group.checked = true;
    }
    return withChecked;
}

void PropertyTypeTree::toggle(int group, int type)
{
    if (group < 0 || group >= m_groups.size())
        return;
    Group &g = m_groups[group];
    // A negative type addresses the group: every type copies its new state, so checking a group of
    // three checks all three.
    if (type < 0) {
        g.checked = !g.checked;
        for (Type &t : g.types)
            t.checked = g.checked;
        return;
    }
    if (type >= g.types.size())
        return;
    Type &t = g.types[type];
    t.checked = !t.checked;
    // Example: in a fully checked group, unchecking one type unchecks the group, and checking it
    // again rechecks the group.
    if (!t.checked)
        g.checked = false;
    else
        g.checked = std::all_of(g.types.begin(), g.types.end(),
                                [](const Type &other) { return other.checked; });
}

bool PropertyTypeTree::isChecked(int group, int type) const
{
    if (group < 0 || group >= m_groups.size())
        return false;
    const Group &g = m_groups[group];
    if (type < 0)
        return g.checked;
    return type < g.types.size() && g.types[type].checked;
}

bool PropertyTypeTree::anyChecked() const
{
    return std::any_of(m_groups.begin(), m_groups.end(), [](const Group &g) {
        return g.checked ||
               std::any_of(g.types.begin(), g.types.end(), [](const Type &t) { return t.checked; });
    });
}

QList<int> PropertyTypeTree::checkedTypeIds() const
{
    QList<int> ids;
    for (const Group &group : m_groups) {
        for (const Type &type : group.types) {
            // Key 0 is passed over, so only real type IDs are returned.
            if (type.checked && type.typeId != 0)
                ids.append(type.typeId);
        }
    }
    return ids;
}

} // namespace desk::requests
