/*
 * Checks the two-level checkbox model of property types. fill builds the groups from rows that
 * come in group order. toggle, on a group or on one type, keeps the group's check in step with its
 * types. load replaces the checked set from stored type IDs and returns the indices of the groups
 * that got a checked type.
 */
#include "desk/requests/PropertyTypeTree.h"

#include <gtest/gtest.h>

namespace {

using desk::requests::PropertyTypeTree;

// Two groups: APPARTAMENTI (1 Appartamento, 3 Bilocale, 4 Trilocale) and BOX (24 Box).
PropertyTypeTree sampleTree()
{
    PropertyTypeTree tree;
    // Each row gives a group ID, group name, type ID and type name, and a new group starts when
    // the group changes from one row to the next.
    tree.fill({{1, "APPARTAMENTI", 1, "Appartamento"},
               {1, "APPARTAMENTI", 3, "Bilocale"},
               {1, "APPARTAMENTI", 4, "Trilocale"},
               {4, "BOX E POSTI AUTO", 24, "Box"}});
    return tree;
}

TEST(PropertyTypeTree, FillMakesAGroupWheneverTheGroupChanges)
{
    const PropertyTypeTree tree = sampleTree();
    ASSERT_EQ(tree.groups().size(), 2);
    EXPECT_EQ(tree.groups()[0].text, "APPARTAMENTI");
    EXPECT_EQ(tree.groups()[0].types.size(), 3);
    EXPECT_EQ(tree.groups()[1].types[0].typeId, 24);
    EXPECT_FALSE(tree.anyChecked());
}

TEST(PropertyTypeTree, ClickingAGroupSetsAllItsTypes)
{
    PropertyTypeTree tree = sampleTree();
    // Toggling a group checks all of its types at once, and a second toggle clears them all.
    tree.toggle(0);
    EXPECT_TRUE(tree.isChecked(0));
    EXPECT_EQ(tree.checkedTypeIds(), QList<int>({1, 3, 4}));
    tree.toggle(0);
    EXPECT_FALSE(tree.isChecked(0));
    EXPECT_TRUE(tree.checkedTypeIds().isEmpty());
    EXPECT_FALSE(tree.isChecked(1)) << "the other group is left alone";
}

TEST(PropertyTypeTree, UncheckingATypeUnchecksItsGroup)
{
    PropertyTypeTree tree = sampleTree();
    tree.toggle(0);
    // toggle(group, type) addresses a type by its position within the group, so (0, 1) is
    // Bilocale, ID 3.
    tree.toggle(0, 1);
    EXPECT_FALSE(tree.isChecked(0));
    EXPECT_EQ(tree.checkedTypeIds(), QList<int>({1, 4}));
}

TEST(PropertyTypeTree, CheckingTheLastUncheckedTypeChecksTheGroup)
{
    PropertyTypeTree tree = sampleTree();
    // Traced: checking Appartamento and then Trilocale leaves Bilocale unchecked, so the group
    // stays unchecked. Checking Bilocale completes the group and checks it.
    tree.toggle(0, 0);
    EXPECT_FALSE(tree.isChecked(0));
    tree.toggle(0, 2);
    EXPECT_FALSE(tree.isChecked(0));
    tree.toggle(0, 1);
    EXPECT_TRUE(tree.isChecked(0));
    tree.toggle(1, 0);
    EXPECT_TRUE(tree.isChecked(1)) << "a group of one type";
}

TEST(PropertyTypeTree, LoadChecksKnownKeysAndTheGroupsTheyFill)
{
    PropertyTypeTree tree = sampleTree();
    tree.toggle(1);
    // 99 is no node: passed over. Types come back in tree order, not in the order given.
    const QList<int> withChecked = tree.load({4, 99, 24, 1});
    // Both groups have a checked type: IDs 1 and 4 in group 0, and ID 24 in group 1.
    EXPECT_EQ(withChecked, QList<int>({0, 1}));
    EXPECT_EQ(tree.checkedTypeIds(), QList<int>({1, 4, 24}));
    EXPECT_FALSE(tree.isChecked(0)) << "Bilocale is not checked";
    EXPECT_TRUE(tree.isChecked(1));
    EXPECT_TRUE(tree.anyChecked());
    // An empty load clears everything, including checks that were set before it.
    EXPECT_TRUE(tree.load({}).isEmpty());
    EXPECT_FALSE(tree.anyChecked());
}

} // namespace
