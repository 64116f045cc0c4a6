#pragma once

#include <QList>
#include <QString>

namespace desk::requests {

// The request editor's tree of property types: one group per macro type (its text the
// upper-cased plural description), under it its property types. Every node is checked or not;
// the rules between a group and its types live here, apart from the widget that shows them.
// A node is addressed by its group and, for a type, its position in the group (-1 for the
// group itself).
class PropertyTypeTree {
public:
    struct Type {
        QString text;   // TIPOLOGIE_IMMOBILI.DESCRIZIONE
        int typeId = 0; // ID_TIPOLOGIA_IMMOBILE, the node's key
        bool checked = false;
    };
    struct Group {
        QString text;
        int groupId = 0; // ID_MACRO_TIPOLOGIA; the node's key is 0
        bool checked = false;
        QList<Type> types;
    };
    // One row of the tree's statement (groups ordered by their text, types by theirs).
    struct Row {
        int groupId = 0;
        QString groupText;
        int typeId = 0;
        QString typeText;
    };

    // A new group whenever the row's group differs from the previous row's; every node
    // unchecked.
    void fill(const QList<Row> &rows);
    const QList<Group> &groups() const { return m_groups; }

    // Every node unchecked.
    void clear();
    // A loaded request's types: every node unchecked, then for each key the first type node
    // of that key in tree order checked (keys no node has are passed over); then a group
    // whose types are all checked is checked. Returns the groups that have a checked type
    // (the editor expands them).
    QList<int> load(const QList<int> &typeIds);

    // A click on a node: the node's state is reversed. A group passes its new state to every
    // one of its types; a type that is now unchecked unchecks its group, and one that is now
    // checked checks its group when no type of the group is left unchecked.
    void toggle(int group, int type = -1);

    bool isChecked(int group, int type = -1) const;
    // Whether any node (group or type) is checked.
    bool anyChecked() const;
    // The keys of the checked type nodes, in tree order.
    QList<int> checkedTypeIds() const;

private:
    QList<Group> m_groups;
};

} // namespace desk::requests
