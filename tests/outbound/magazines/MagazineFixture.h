#pragma once

#include "tests/outbound/magazines/MagazineRecords.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include "platform/db/Transaction.h"

#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace outbound::magazines {
class TFormInvioAnnunciARiviste;
}

namespace tests {

// A real database, the main window's services and a scripted prompter for the magazine
// windows; the agency's name and address in the options row, no mail server unless a test
// sets one.
class MagazineFixture : public ::testing::Test {
protected:
    MagazineFixture();
    ~MagazineFixture() override;

    // Runs `fill` on a transaction of its own and commits it.
    template <typename Fill> auto records(Fill fill)
    {
        platform::db::Transaction t(m_db.db());
        MagazineRecords r(t);
        auto result = fill(r);
        t.commit();
        return result;
    }
    void setOptions(const QVariantMap &values);
    void useSmtp(quint16 port);

    // Opens the sending window and waits for the set-up of its first showing.
    outbound::magazines::TFormInvioAnnunciARiviste *openSending();
    // A drop of `text` as the listing search drags it, then the window's handling of it.
    static void drop(QWidget *target, const QString &text);

    // What another seat sees: a second attachment to the database. Rows of
    // "select <columns> from <rest>" as maps by column name.
    QList<QVariantMap> seenFromAnotherSeat(const QString &sql, const QVariantList &values = {});
    // A statement of another seat, committed.
    void writeFromAnotherSeat(const QString &sql, const QVariantList &values = {});

    QStringList errors() const;

    TestDatabase m_db;
    std::unique_ptr<TestMainWindowServices> m_services;
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

} // namespace tests
