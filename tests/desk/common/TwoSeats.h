#pragma once

#include "platform/db/Database.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tests {

// How two seats reach the one database of the agency in a test: two attachments of the
// embedded engine to one file, or two clients of a private Firebird server (FirebirdServer).
// The tests of several seats run once with each.
enum class SeatEngine { Embedded, Server };

// Two seats on a fresh copy of the shipped database. Seat A and seat B are separate
// attachments: what one has not committed, the other does not see.
class TwoSeats {
public:
    explicit TwoSeats(SeatEngine engine);
    ~TwoSeats();
    TwoSeats(const TwoSeats &) = delete;
    TwoSeats &operator=(const TwoSeats &) = delete;

    platform::db::Database &seatA() { return m_seatA; }
    platform::db::Database &seatB() { return m_seatB; }

private:
    TempDir m_dir;
    std::unique_ptr<FirebirdServer> m_server;
    platform::db::Database m_seatA;
    platform::db::Database m_seatB;
};

// Test names of the two runs: "Embedded", "Server".
std::string seatEngineName(const ::testing::TestParamInfo<SeatEngine> &info);

// Instantiates a parameterised suite over SeatEngine once per engine.
#define ZELK_INSTANTIATE_SEATS(Suite)                                                              \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Engines, Suite,                                                                            \
        ::testing::Values(::tests::SeatEngine::Embedded, ::tests::SeatEngine::Server),             \
        ::tests::seatEngineName)

} // namespace tests
