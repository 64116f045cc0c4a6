#pragma once

#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace tests {

// A fresh database with the shipped options row, and what another seat sees of it: a second
// attachment to the same file, whose reads and writes are committed at once.
class OptionsFixture : public ::testing::Test {
protected:
    // The committed value of a column of the options row, read by another seat.
    QVariant committedOption(const QString &column);
    void setOptionElsewhere(const QString &column, const QVariant &value);
    // The generator's next automatic reference as another seat sees it, drawing none.
    qint64 committedNextReference();
    // Draws `count` automatic references as another seat's listing editor does.
    void drawReferencesElsewhere(int count);
    void runElsewhere(const QString &sql);

    platform::db::Database &otherSeat();

    TestDatabase database;

private:
    std::unique_ptr<platform::db::Database> m_otherSeat;
};

} // namespace tests
