// The four record editors (listing, request, client, magazine) on one seat while another seat
// deletes or changes the record, or while the database refuses the save: every editor comes
// to the same outcome and tells it in the same way. Once on two embedded attachments, once
// through a private Firebird server.
#include "desk/clients/TFormInsVarClienti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/listings/TFormInsVarAnnunci.h"
#include "desk/requests/TFormInsVarRichieste.h"
#include "outbound/magazines/TFormInsVarRiviste.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/common/TwoSeats.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestMainWindowServices.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using desk::common::MessageIcon;
using platform::db::Transaction;
using tests::SampleRecords;

// One editor of the table: how its record is made, opened and changed, and what it says.
struct Editor {
    const char *name;
    const char *table;
    const char *key;
    std::function<int(SampleRecords &)> make;
    std::function<QWidget *(int id)> open;
    std::function<void(QWidget *form)> change;
    std::function<bool(QWidget *form)> isModified;
    QString gone;
    QString notSaved;
};

template <typename W> W *child(QWidget *form, const char *name)
{
    auto *widget = form->findChild<W *>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

const QString kNotStoredTail = QStringLiteral(": nessun dato è stato memorizzato.");

const Editor kEditors[] = {
    {"Listing", "ANNUNCI_IMMOBILI", "ID_ANNUNCIO_IMMOBILE",
     [](SampleRecords &r) { return r.listing(r.client(QStringLiteral("ROSSI MARIO"))); },
     [](int id) -> QWidget * {
         auto *form = desk::common::openChildForm<desk::listings::TFormInsVarAnnunci>();
         form->editListing(id);
         return form;
     },
     [](QWidget *form) {
         child<QLineEdit>(form, "EditNOTE_PREZZO")->setText(QStringLiteral("trattabile"));
     },
     [](QWidget *form) {
         return static_cast<desk::listings::TFormInsVarAnnunci *>(form)->isModified();
     },
     QStringLiteral("L'annuncio non esiste più: potrebbe essere stato eliminato da un'altra "
                    "postazione. Le modifiche non sono state memorizzate."),
     QStringLiteral("L'annuncio non è stato salvato")},
    {"Request", "RICHIESTE", "ID_RICHIESTA",
     [](SampleRecords &r) { return r.request(r.client(QStringLiteral("ROSSI MARIO"))); },
     [](int id) -> QWidget * {
         auto *form = desk::common::openChildForm<desk::requests::TFormInsVarRichieste>();
         form->editRequest(id);
         return form;
     },
     [](QWidget *form) { child<QSpinBox>(form, "EditNrCamereMin")->setValue(2); },
     [](QWidget *form) {
         return static_cast<desk::requests::TFormInsVarRichieste *>(form)->isModified();
     },
     QStringLiteral("La richiesta non esiste più: potrebbe essere stata eliminata da un'altra "
                    "postazione. Le modifiche non sono state memorizzate."),
     QStringLiteral("La richiesta non è stata salvata")},
    {"Client", "CLIENTI", "ID_CLIENTE",
     [](SampleRecords &r) { return r.client(QStringLiteral("ROSSI MARIO")); },
     [](int id) -> QWidget * {
         auto *form = desk::common::openChildForm<desk::clients::TFormInsVarClienti>();
         form->editClient(id);
         return form;
     },
     [](QWidget *form) {
         child<QLineEdit>(form, "EditIndirizzo")->setText(QStringLiteral("Via Roma 1"));
     },
     [](QWidget *form) {
         return static_cast<desk::clients::TFormInsVarClienti *>(form)->isModified();
     },
     QStringLiteral("Il cliente non esiste più: potrebbe essere stato eliminato da un'altra "
                    "postazione. Le modifiche non sono state memorizzate."),
     QStringLiteral("Il cliente non è stato salvato")},
    {"Magazine", "RIVISTE", "ID",
     [](SampleRecords &r) { return r.magazine(QStringLiteral("ABITARE")); },
     [](int id) -> QWidget * {
         auto *form = desk::common::openChildForm<outbound::magazines::TFormInsVarRiviste>();
         form->editMagazine(id);
         return form;
     },
     [](QWidget *form) {
         QTest::keyClicks(child<QLineEdit>(form, "EditFax"), QStringLiteral("051"));
     },
     [](QWidget *form) {
         return static_cast<outbound::magazines::TFormInsVarRiviste *>(form)->isModified();
     },
     QStringLiteral("La rivista non esiste più: potrebbe essere stata eliminata da un'altra "
                    "postazione. Le modifiche non sono state memorizzate."),
     QStringLiteral("La rivista non è stata salvata")},
};

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Seat B runs the editor; seat A is the other seat of the agency.
class EditorSeatsTest
    : public ::testing::TestWithParam<std::tuple<tests::SeatEngine, const Editor *>> {
protected:
    const Editor &editor() const { return *std::get<1>(GetParam()); }

    void SetUp() override
    {
        Transaction t(seats.seatA());
        SampleRecords records(t);
        id = editor().make(records);
        t.commit();
    }
    void TearDown() override { delete form.data(); }

    void otherSeat(const QString &sql, const QVariantList &values = {})
    {
        Transaction t(seats.seatA());
        platform::db::executeStatement(t, sql, values);
        t.commit();
    }
    int rows()
    {
        Transaction t(seats.seatA(), platform::db::TransactionMode::ReadOnly);
        return tests::selectInt(
            t,
            QStringLiteral("select count(*) from %1 where %2=?")
                .arg(QLatin1String(editor().table), QLatin1String(editor().key)),
            {id});
    }
    void openAndChange()
    {
        form = editor().open(id);
        ASSERT_TRUE(form);
        editor().change(form);
        ASSERT_TRUE(editor().isModified(form));
        caption = form->windowTitle();
    }
    void save()
    {
        child<QPushButton>(form, "ButtonConferma")->click();
        settle();
    }
    // The editor told of a failed save, in its own window's terms, and kept the user's values.
    void expectFailureTold()
    {
        ASSERT_FALSE(prompter.prompts().empty());
        EXPECT_EQ(prompter.last().title, caption);
        EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
        ASSERT_TRUE(form) << "the editor stays open";
        EXPECT_TRUE(editor().isModified(form));
    }

    tests::TwoSeats seats{std::get<0>(GetParam())};
    tests::TestMainWindowServices services{seats.seatB()};
    tests::ScriptedPrompter prompter;
    int id = 0;
    QPointer<QWidget> form;
    QString caption;
};

// Regression: a record deleted at another seat was an exception in two editors (one of them
// let it reach the program's error box) and a false in the third.
TEST_P(EditorSeatsTest, RecordDeletedAtAnotherSeatIsOneOutcomeInEveryEditor)
{
    openAndChange();
    otherSeat(QStringLiteral("delete from %1 where %2=?")
                  .arg(QLatin1String(editor().table), QLatin1String(editor().key)),
              {id});
    save();
    expectFailureTold();
    EXPECT_EQ(prompter.last().text, editor().gone);
    EXPECT_EQ(rows(), 0);
}

// Regression: the listing and magazine editors let a failed store reach the program's error
// box, which showed the engine's text alone, not that nothing had been stored.
TEST_P(EditorSeatsTest, FailedStoreSaysNothingWasStoredWithTheEnginesText)
{
    otherSeat(QStringLiteral("create exception ZELK_TEST_GUASTO 'guasto simulato'"));
    otherSeat(QStringLiteral("create trigger ZELK_TEST_GUASTO for %1 before update as begin "
                             "exception ZELK_TEST_GUASTO; end")
                  .arg(QLatin1String(editor().table)));
    openAndChange();
    save();
    expectFailureTold();
    EXPECT_TRUE(prompter.last().text.startsWith(editor().notSaved + kNotStoredTail))
        << prompter.last().text.toStdString();
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("guasto simulato")));
    EXPECT_EQ(rows(), 1);
}

std::string
paramName(const ::testing::TestParamInfo<std::tuple<tests::SeatEngine, const Editor *>> &info)
{
    return std::string(std::get<1>(info.param)->name) +
           (std::get<0>(info.param) == tests::SeatEngine::Embedded ? "Embedded" : "Server");
}

INSTANTIATE_TEST_SUITE_P(
    Editors, EditorSeatsTest,
    ::testing::Combine(::testing::Values(tests::SeatEngine::Embedded, tests::SeatEngine::Server),
                       ::testing::Values(&kEditors[0], &kEditors[1], &kEditors[2], &kEditors[3])),
    paramName);

// The magazine editor used to compare the row by hand and ask its own yes-or-no question; it
// asks the editors' question now, and "Ricarica" takes the other seat's version.
class MagazineSeatsTest : public ::testing::TestWithParam<tests::SeatEngine> {
protected:
    tests::TwoSeats seats{GetParam()};
    tests::TestMainWindowServices services{seats.seatB()};
    tests::ScriptedPrompter prompter;
};

TEST_P(MagazineSeatsTest, ChangeAtAnotherSeatAsksAndReloadTakesTheOtherVersion)
{
    int id = 0;
    {
        Transaction t(seats.seatA());
        SampleRecords records(t);
        id = records.magazine(QStringLiteral("ABITARE"));
        t.commit();
    }
    QPointer<outbound::magazines::TFormInsVarRiviste> form =
        desk::common::openChildForm<outbound::magazines::TFormInsVarRiviste>();
    form->editMagazine(id);
    QTest::keyClicks(child<QLineEdit>(form, "EditFax"), QStringLiteral("051"));
    {
        Transaction t(seats.seatA());
        platform::db::executeStatement(
            t, QStringLiteral("update RIVISTE set REFERENTE='Altra Sede' where ID=?"), {id});
        t.commit();
    }
    prompter.queueButton(1); // "Ricarica"
    form->ButtonConfermaClick();
    EXPECT_TRUE(prompter.last().text.startsWith(
        QStringLiteral("La rivista è stata modificata da un'altra postazione")));
    EXPECT_EQ(prompter.last().buttonCaptions, QStringLiteral("Ricarica;Sovrascrivi;Annulla"));
    ASSERT_TRUE(form);
    EXPECT_EQ(child<QLineEdit>(form, "EditReferente")->text(), QStringLiteral("Altra Sede"));
    EXPECT_EQ(child<QLineEdit>(form, "EditFax")->text(), QString());
    EXPECT_FALSE(form->isModified());

    // The version shown is the stored one: the next save asks nothing and closes.
    const std::size_t asked = prompter.prompts().size();
    QTest::keyClicks(child<QLineEdit>(form, "EditFax"), QStringLiteral("051"));
    form->ButtonConfermaClick();
    settle();
    EXPECT_EQ(prompter.prompts().size(), asked);
    EXPECT_FALSE(form);
    Transaction t(seats.seatA(), platform::db::TransactionMode::ReadOnly);
    EXPECT_EQ(platform::db::selectValue(t,
                                        QStringLiteral("select FAX||'/'||REFERENTE from "
                                                       "RIVISTE where ID=?"),
                                        {id})
                  .toString(),
              QStringLiteral("051/Altra Sede"));
}

ZELK_INSTANTIATE_SEATS(MagazineSeatsTest);

} // namespace
