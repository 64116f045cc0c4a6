// The client editor on one seat while another seat saves the same client: once on two
// embedded attachments, once through a Firebird server.
#include "desk/clients/ClientStore.h"
#include "desk/clients/TFormInsVarClienti.h"
#include "desk/common/OpenChildForm.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/common/TwoSeats.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestMainWindowServices.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using desk::clients::ClientRecord;
using desk::clients::ClientStore;
using desk::clients::TFormInsVarClienti;
using platform::db::Transaction;

const QString kConflict =
    QStringLiteral("Il cliente è stato modificato da un'altra postazione dopo che è stato aperto "
                   "in questa finestra.");
constexpr int kReload = 1;
constexpr int kOverwrite = 2;
constexpr int kCancel = 3;

// Seat B runs the editor; seat A is the other seat of the agency.
class ClientSeatsTest : public ::testing::TestWithParam<tests::SeatEngine> {
protected:
    void SetUp() override
    {
        ClientRecord rossi;
        rossi.descr = QStringLiteral("ROSSI MARIO");
        rossi.telefono1 = QStringLiteral("049 123456");
        rossi.citta = QStringLiteral("Padova");
        Transaction t(seats.seatA());
        client = ClientStore(t).insert(rossi);
        t.commit();
    }
    void TearDown() override { delete m_form.data(); }

    void openEditor()
    {
        m_form = desk::common::openChildForm<TFormInsVarClienti>();
        m_form->editClient(client);
    }
    QLineEdit *edit(const char *name)
    {
        auto *widget = m_form->findChild<QLineEdit *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void save() { m_form->findChild<QPushButton *>(QStringLiteral("ButtonConferma"))->click(); }
    bool formGone()
    {
        tests::TestMainWindowServices::processDeletions();
        return m_form.isNull();
    }
    // Seat A's editor saves the client with the address changed.
    void otherSeatMoves(const QString &address)
    {
        Transaction t(seats.seatA());
        ClientStore store(t);
        ClientRecord record = *store.load(client);
        record.indirizzo = address;
        ASSERT_TRUE(store.update(client, record));
        t.commit();
    }
    ClientRecord stored()
    {
        Transaction t(seats.seatA(), platform::db::TransactionMode::ReadOnly);
        return *ClientStore(t).load(client);
    }

    tests::TwoSeats seats{GetParam()};
    tests::TestMainWindowServices services{seats.seatB()};
    tests::ScriptedPrompter prompter;
    int client = 0;
    QPointer<TFormInsVarClienti> m_form;
};

// Regression: the seat that saved second wrote its whole row back over the first seat's change.
TEST_P(ClientSeatsTest, SecondSeatsSaveAsksAndReloadTakesTheOtherVersion)
{
    openEditor();
    otherSeatMoves(QStringLiteral("Via dell'Altra 1"));
    edit("EditReferente")->setText(QStringLiteral("Anna"));
    prompter.queueButton(kReload);
    save();
    EXPECT_TRUE(prompter.last().text.startsWith(kConflict));
    EXPECT_EQ(prompter.last().buttonCaptions, QStringLiteral("Ricarica;Sovrascrivi;Annulla"));
    ASSERT_FALSE(formGone());
    EXPECT_EQ(edit("EditIndirizzo")->text(), QStringLiteral("Via dell'Altra 1"));
    EXPECT_EQ(edit("EditReferente")->text(), QString());
    EXPECT_FALSE(m_form->isModified());
    EXPECT_EQ(stored().referente, QString());

    // The version now shown is the one stored: the next save asks nothing.
    edit("EditReferente")->setText(QStringLiteral("Anna"));
    save();
    EXPECT_EQ(prompter.prompts().size(), 1u);
    EXPECT_TRUE(formGone());
    EXPECT_EQ(stored().indirizzo, QStringLiteral("Via dell'Altra 1"));
    EXPECT_EQ(stored().referente, QStringLiteral("Anna"));
}

TEST_P(ClientSeatsTest, OverwriteStoresThisSeatsValuesAndCancelStoresNothing)
{
    openEditor();
    otherSeatMoves(QStringLiteral("Via dell'Altra 1"));
    edit("EditReferente")->setText(QStringLiteral("Anna"));
    prompter.queueButton(kCancel);
    save();
    ASSERT_FALSE(formGone());
    EXPECT_TRUE(m_form->isModified());
    EXPECT_EQ(edit("EditReferente")->text(), QStringLiteral("Anna"));
    EXPECT_EQ(stored().referente, QString());

    prompter.queueButton(kOverwrite); // asked again
    save();
    EXPECT_EQ(prompter.prompts().size(), 2u);
    EXPECT_TRUE(formGone());
    EXPECT_EQ(stored().referente, QStringLiteral("Anna"));
    EXPECT_EQ(stored().indirizzo, QString());
    EXPECT_EQ(stored().citta, QStringLiteral("Padova"));
}

// A change of a column the editor does not write (the portal import's ID) is no conflict.
TEST_P(ClientSeatsTest, ChangeOfAnUnwrittenColumnIsNoConflict)
{
    openEditor();
    {
        Transaction t(seats.seatA());
        platform::db::executeStatement(
            t, QStringLiteral("update CLIENTI set ID_STORICO=77 where ID_CLIENTE=?"), {client});
        t.commit();
    }
    edit("EditReferente")->setText(QStringLiteral("Anna"));
    save();
    EXPECT_TRUE(prompter.prompts().empty());
    EXPECT_TRUE(formGone());
    EXPECT_EQ(stored().referente, QStringLiteral("Anna"));
}

ZELK_INSTANTIATE_SEATS(ClientSeatsTest);

} // namespace
