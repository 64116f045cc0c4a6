/*
 * Pins the mapping between FileRights flags and the rwx bits of an ACL entry, where read is 4,
 * write 2 and execute 1. A parameterised table checks rightsToPermissions, including flag sets no
 * entry can hold, for which nullopt is expected. A second test checks that permissionsToRights
 * names several values and that 0 to 7 survive the round trip.
 */
#include "platform/filesecurity/FileRights.h"

#include <gtest/gtest.h>

using platform::filesecurity::FileRight;
using platform::filesecurity::FileRights;
using platform::filesecurity::permissionsToRights;
using platform::filesecurity::rightsToPermissions;

namespace {

struct RightsCase {
    const char *name;
    FileRights rights;
    std::optional<int> permissions; // nullopt: an ACL entry cannot grant it
};

// Lets GoogleTest print the case's name in failure messages.
void PrintTo(const RightsCase &c, std::ostream *os)
{
    *os << c.name;
}

class RightsToPermissions : public ::testing::TestWithParam<RightsCase> {};

TEST_P(RightsToPermissions, GivesTheEntryPermissionsOrRefuses)
{
    EXPECT_EQ(rightsToPermissions(GetParam().rights), GetParam().permissions);
}

// The lambda turns each case's name into the test's suffix, such as
// Table/RightsToPermissions.GivesTheEntryPermissionsOrRefuses/Read.
INSTANTIATE_TEST_SUITE_P(
    Table, RightsToPermissions,
    ::testing::Values(
        RightsCase{"Read", FileRight::Read, 4},
        RightsCase{"ReadWrite", FileRight::Read | FileRight::Write, 6},
        RightsCase{"FullControl", FileRight::FullControl, 7},
        RightsCase{"ReadWriteExecute", FileRight::Read | FileRight::Write | FileRight::Execute, 7},
        RightsCase{"Execute", FileRight::Execute, 1}, RightsCase{"Nothing", FileRights(), 0},
        // Full control adds nothing beside other flags, as it always has.
        RightsCase{"FullControlWithRead", FileRight::FullControl | FileRight::Read, 4},
        RightsCase{"Delete", FileRight::Delete, std::nullopt},
        RightsCase{"TakeOwnership", FileRight::TakeOwnership, std::nullopt},
        RightsCase{"ReadAndChangePermissions", FileRight::Read | FileRight::ChangePermissions,
                   std::nullopt},
        RightsCase{"FullControlWithDelete", FileRight::FullControl | FileRight::Delete,
                   std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PermissionsToRights, NamesEveryPermissionSetAndGivesItBackUnchanged)
{
    // 7 maps to FullControl alone, while Read|Write|Execute also maps to 7. The round trip is
    // therefore exact only when starting from numbers.
    EXPECT_EQ(permissionsToRights(7), FileRights(FileRight::FullControl));
    EXPECT_EQ(permissionsToRights(5), FileRight::Read | FileRight::Execute);
    EXPECT_EQ(permissionsToRights(6), FileRight::Read | FileRight::Write);
    EXPECT_EQ(permissionsToRights(0), FileRights());
    // Each of 0 to 7 must come back unchanged through permissionsToRights and rightsToPermissions.
    for (int permissions = 0; permissions <= 7; ++permissions)
        EXPECT_EQ(rightsToPermissions(permissionsToRights(permissions)), permissions)
            << permissions;
}

} // namespace
