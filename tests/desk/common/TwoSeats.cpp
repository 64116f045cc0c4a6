/*
 * Builds the two attachments of a TwoSeats. For the server engine it starts a private
 * FirebirdServer and uses its settings; otherwise it copies the shipped database into the
 * temporary directory and opens the copy with fixed credentials. Both seats open with the same
 * settings. The destructor closes them while the server and directory members, which are destroyed
 * later, still exist.
 */
#include "tests/desk/common/TwoSeats.h"

#include "tests/support/TestDatabase.h"

#include <QFile>

#include <stdexcept>

namespace tests {

TwoSeats::TwoSeats(SeatEngine engine)
{
    platform::db::ConnectionSettings settings;
    if (engine == SeatEngine::Server) {
        m_server = std::make_unique<FirebirdServer>();
        settings = m_server->settings();
    } else {
        const QString path = m_dir.file(QStringLiteral("Zelk.fdb"));
        // If the copy fails, the constructor throws: the destructor then does not run, but members
        // already built are destroyed.
        if (!QFile::copy(TestDatabase::shippedDatabasePath(), path))
            throw std::runtime_error("cannot copy the shipped database");
        // Gives the owner read and write on the copy, so the attachments can write to it whatever
        // the permissions of the shipped file.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        settings = {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
    }
    m_seatA.open(settings);
    m_seatB.open(settings);
}

TwoSeats::~TwoSeats()
{
    // The seats are closed in the body because the server and the directory are destroyed only
    // after it.
    m_seatA.close();
    m_seatB.close();
}

std::string seatEngineName(const ::testing::TestParamInfo<SeatEngine> &info)
{
    return info.param == SeatEngine::Embedded ? "Embedded" : "Server";
}

} // namespace tests
