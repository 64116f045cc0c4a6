// The request's sending window, the two lists of messages sent and the SMS form.
#include "tests/outbound/messaging/MessagingFixture.h"
#include "tests/platform/net/SmsGatewayStub.h"
#include "tests/platform/net/SmtpSink.h"

#include "outbound/messaging/MailingHandOver.h"
#include "outbound/messaging/SendsQuery.h"
#include "outbound/messaging/TFormElencoInviidaAnnuncio.h"
#include "outbound/messaging/TFormElencoInviidaRichiesta.h"
#include "outbound/messaging/TFormInvioEmaildaRichiesta.h"
#include "outbound/messaging/TFormInvioSMS.h"

#include "desk/common/OpenChildForm.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using namespace outbound::messaging;
using tests::MessagingFixture;
using Medium = MailingForm::Medium;

namespace {

// The constructor adds one client with e-mail and SMS number and five listings: the fixture's at
// index 0 and R-1 to R-4 after it, so index i from 1 up costs 100000 + i*1000, e.g. index 3 at
// 103000.
class RequestMailing : public MessagingFixture {
protected:
    RequestMailing()
    {
        m_request = addRequest(QStringLiteral("Rossi, Mario"), QStringLiteral("m.rossi@example.it"),
                               QStringLiteral("333 555 1234"));
        m_listings << m_listing;
        for (int i = 1; i <= 4; ++i)
            m_listings << addListing(QStringLiteral("R-%1").arg(i), 100000.0 + i * 1000);
    }
    TFormInvioEmaildaRichiesta *handOver()
    {
        // Hands over the request, the client of the most recently added request and every listing
        // in m_listings, then finds the window that opened among the child forms.
        handOverRequestMailing(m_request, m_clientOfRequests, m_listings);
        return desk::common::findChildForm<TFormInvioEmaildaRichiesta>();
    }
    int m_request = 0;
    QList<int> m_listings;
};

} // namespace

TEST_F(RequestMailing, FiveListingsGiveFiveMessagesToTheOneClientEachLoggedWithItsPrice)
{
    tests::SmtpSink sink;
    useSmtp(sink.port());
    // Listing index 2 is logged as already sent, and the window is expected to open with the other
    // 4 selected.
    logSend(m_listings[2], m_request);
    TFormInvioEmaildaRichiesta *form = handOver();
    EXPECT_EQ(form->selectedCount(), 4);
    form->selectAll();
    form->ButtonInviaEMailSMSClick(Medium::Email);
    // After selectAll all five go, one message per listing, all to the same client.
    ASSERT_TRUE(sink.waitForMessages(5));
    for (const QJsonObject &m : sink.messages()) {
        EXPECT_EQ(m.value("to").toString(),
                  QStringLiteral("\"Rossi, Mario\" <m.rossi@example.it>"));
        EXPECT_TRUE(m.value("text").toString().startsWith(QStringLiteral("Gentile Rossi, Mario,")));
    }
    const auto rows = logRowsFromSecondConnection();
    // The earlier logged send plus five new rows make 6; since rows come ordered by ID, mid(1)
    // skips the earlier one.
    ASSERT_EQ(rows.size(), 6);
    QSet<int> listings;
    for (const auto &row : rows.mid(1)) {
        listings.insert(row["ID_ANNUNCIO_IMMOBILE"].toInt());
        EXPECT_EQ(row["ID_RICHIESTA"].toInt(), m_request);
        EXPECT_EQ(row["EMAIL"].toString(), QStringLiteral("\"Rossi, Mario\" <m.rossi@example.it>"));
        const int index = int(m_listings.indexOf(row["ID_ANNUNCIO_IMMOBILE"].toInt()));
        // Index 0 is the fixture's listing at 185000; any other index i is R-i, so index 2 is
        // expected at 102000.
        EXPECT_EQ(row["PREZZO"].toDouble(), index == 0 ? 185000.0 : 100000.0 + index * 1000);
    }
    EXPECT_EQ(listings.size(), 5);
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Invio completato con successo!"));
}

// The window's own table follows the editors' saves as the searches' do: a listing of the
// window saved meanwhile goes with its new values; a listing saved that the window was not
// opened with does not join it.
TEST_F(RequestMailing, AListingSavedWhileTheWindowIsOpenGoesWithItsNewValuesAndNoOtherJoins)
{
    tests::SmtpSink sink;
    useSmtp(sink.port());
    // The last listing is taken out before the hand-over, so the window opens with four listings
    // and `outside` is one it never had.
    const int outside = m_listings.takeLast();
    TFormInvioEmaildaRichiesta *form = handOver();
    {
        platform::db::Transaction t(m_db.db());
        platform::db::executeStatement(
            t,
            QStringLiteral("update ANNUNCI_IMMOBILI set PREZZO=123456 where "
                           "ID_ANNUNCIO_IMMOBILE=?"),
            {m_listings[1]});
        t.commit();
    }
    // Both rows are refreshed in the module; selectAll must then still give exactly the four
    // listings the window was opened with.
    m_module->RefreshListingRow(m_listings[1]);
    m_module->RefreshListingRow(outside);
    form->selectAll();
    EXPECT_EQ(form->selectedIds(), QSet<int>(m_listings.begin(), m_listings.end()));
    form->deselectAll();
    // Only m_listings[1] goes, so one message and one log row carrying the new price 123456.
    form->setSelected(m_listings[1], true);
    form->ButtonInviaEMailSMSClick(Medium::Email);
    ASSERT_TRUE(sink.waitForMessages(1));
    const auto rows = logRowsFromSecondConnection();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["ID_ANNUNCIO_IMMOBILE"].toInt(), m_listings[1]);
    EXPECT_EQ(rows[0]["PREZZO"].toDouble(), 123456.0);
}

// It used to say "Invio completato con successo!" when nothing had gone.
TEST_F(RequestMailing, NothingSelectedSaysNessunInvioEffettuato)
{
    tests::SmtpSink sink;
    useSmtp(sink.port());
    TFormInvioEmaildaRichiesta *form = handOver();
    form->deselectAll();
    form->ButtonInviaEMailSMSClick(Medium::Email);
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Nessun invio effettuato"));
    // With nothing selected, nothing is written to the log.
    EXPECT_EQ(logRowsFromSecondConnection().size(), 0);
}

TEST_F(RequestMailing, ClientWithoutSmsPhoneCannotBeSentSms)
{
    tests::SmtpSink sink;
    useSmtp(sink.port());
    setOptions({{"SMS_DOMAIN", QStringLiteral("sms.example.it")},
                {"SMS_ACCOUNT", QStringLiteral("sms@agenzia.it")}});
    // m_request now points at a request whose client has no SMS number, while the SMS options are
    // filled in; the SMS button is expected disabled and the e-mail one enabled.
    m_request = addRequest(QStringLiteral("Senza"), QStringLiteral("s@example.it"));
    TFormInvioEmaildaRichiesta *form = handOver();
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("ButtonInviaEMail"))->isEnabled());
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("ButtonInviaSMS"))->isEnabled());
}

class SentLists : public MessagingFixture {};

TEST_F(SentLists, ListingListShowsItsRowsNewestFirstWithTheClientFallback)
{
    const int named = addRequest(QStringLiteral("Bianchi"), QStringLiteral("b@example.it"));
    const int unnamed =
        addRequest(QString(), QStringLiteral("anon@example.it"), QStringLiteral(" 333 1 "));
    {
        platform::db::Transaction t(m_db.db());
        tests::MatchRecords records(t);
        // The March send is newer than the January one, so the unnamed client's row is expected
        // first; its TIPO is set to 'S' and shows as "SMS", while the other shows "EMail".
        records.send(m_listing, named, QDateTime(QDate(2024, 1, 10), QTime(9, 0)));
        records.send(m_listing, unnamed, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        platform::db::executeStatement(t,
                                       QStringLiteral("update RICHIESTE_EMAIL set TIPO='S' "
                                                      "where ID_RICHIESTA=?"),
                                       {unnamed});
        t.commit();
    }
    showSendsOfListing(m_listing);
    auto *list = desk::common::findChildForm<TFormElencoInviidaAnnuncio>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model().rows().size(), 2);
    EXPECT_EQ(list->model().rows()[0].requestId, unnamed);
    EXPECT_EQ(list->model().rows()[0].other, QStringLiteral("333 1 anon@example.it"));
    EXPECT_EQ(list->model().data(list->model().index(0, 1)).toString(), QStringLiteral("SMS"));
    EXPECT_EQ(list->model().rows()[1].other, QStringLiteral("Bianchi"));
    EXPECT_EQ(list->model().data(list->model().index(1, 1)).toString(), QStringLiteral("EMail"));
    // Sorting by the client column sorts by the client's name (empty first).
    list->titleClicked(2);
    // The first click sorts ascending, which puts the empty name first; the second click reverses
    // it and puts Bianchi first.
    EXPECT_EQ(list->model().rows()[0].requestId, unnamed);
    list->titleClicked(2);
    EXPECT_EQ(list->model().rows()[0].requestId, named);
    // Every opening re-queries: a message sent meanwhile shows up.
    logSend(m_listing, named);
    showSendsOfListing(m_listing);
    EXPECT_EQ(list->model().rows().size(), 3);
    // The jump opens the request in its editor.
    m_services->recordedCommands().clear();
    list->goToRequest();
    const int opened =
        m_services->recordedCommands().firstIdsOf(QStringLiteral("editRequest")).value(0);
    EXPECT_NE(opened, 0);
}

TEST_F(SentLists, RequestListHeaderAndRows)
{
    const int request = addRequest(QStringLiteral("Verdi"), QStringLiteral("v@example.it"));
    {
        platform::db::Transaction t(m_db.db());
        // Types 2 and 3 are added on top of type 1, giving the request more than one property
        // type; requestText is expected to shorten that list with ",ecc.".
        platform::db::executeStatement(
            t,
            QStringLiteral("insert into RICHIESTE_TIP_IMMOBILI (ID_RICHIESTA, ID_TIP_IMMOBILE) "
                           "select ?, ID_TIPOLOGIA_IMMOBILE from TIPOLOGIE_IMMOBILI where "
                           "ID_TIPOLOGIA_IMMOBILE between 2 and 3"),
            {request});
        t.commit();
    }
    logSend(m_listing, request);
    showSendsOfRequest(request);
    auto *list = desk::common::findChildForm<TFormElencoInviidaRichiesta>();
    ASSERT_EQ(list->model().rows().size(), 1);
    EXPECT_EQ(list->model().rows()[0].other, QStringLiteral("V-101"));
    EXPECT_TRUE(list->clientText().startsWith(QStringLiteral("Verdi ")));
    EXPECT_TRUE(list->requestText().startsWith(QStringLiteral("Richiesta di ")));
    EXPECT_TRUE(list->requestText().contains(QStringLiteral(",ecc. a ")));
    EXPECT_TRUE(list->requestText().contains(QStringLiteral(" (U.M. ")));
}

TEST(SendsQuery, ShortListAndOrderLines)
{
    // shortList keeps at most the first two names and appends ",ecc." whenever two or more are
    // given; a single name stands alone and a single empty name gives an empty string.
    EXPECT_EQ(SendsQuery::shortList({"Case", "Ville", "Uffici"}),
              QStringLiteral("Case,Ville,ecc."));
    EXPECT_EQ(SendsQuery::shortList({"Case", "Ville"}), QStringLiteral("Case,Ville,ecc."));
    EXPECT_EQ(SendsQuery::shortList({"Case"}), QStringLiteral("Case"));
    EXPECT_EQ(SendsQuery::shortList({QString()}), QString());
    using desk::common::SortMarker;
    EXPECT_EQ(SendsQuery::orderBy(SendsQuery::Of::Listing, "CLIENTE", SortMarker::Up),
              QStringLiteral("order by C.DESCR"));
    EXPECT_EQ(SendsQuery::orderBy(SendsQuery::Of::Request, "PREZZO", SortMarker::Down),
              QStringLiteral("order by R.PREZZO desc"));
    // A column of the other list, a memo, or anything else stored sorts by the default.
    for (const char *column : {"RIFERIMENTO", "CORPO", "DESCR; drop table X", ""})
        EXPECT_EQ(SendsQuery::orderBy(SendsQuery::Of::Listing, column, SortMarker::Up),
                  QStringLiteral("order by E.DATA_ORA desc"))
            << column;
}

class SmsForm : public MessagingFixture {};

TEST_F(SmsForm, RefusesAnEmptyTextOrNoRecipientBeforePosting)
{
    tests::SmsGatewayStub stub({QStringLiteral("body:01 0")});
    useGateway(stub.baseAddress());
    openSmsForm({}, QStringLiteral("u"), QStringLiteral("p"));
    auto *form = desk::common::findChildForm<TFormInvioSMS>();
    // The text is checked first, then the recipients; neither refusal reaches the stub.
    form->ButtonConfermaClick();
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Immettere un Messaggio"));
    form->findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("Ciao"));
    form->ButtonConfermaClick();
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Nessun destinatario per il messaggio"));
    EXPECT_TRUE(stub.requests().isEmpty());
}

TEST_F(SmsForm, ThreeRecipientsGoAsOneDestAndSuccessCloses)
{
    tests::SmsGatewayStub stub({QStringLiteral("body:01 0")});
    useGateway(stub.baseAddress());
    openSmsForm({QStringLiteral("393331"), QStringLiteral("393332"), QStringLiteral("41793")},
                QStringLiteral("utente"), QStringLiteral("segreta"));
    auto *form = desk::common::findChildForm<TFormInvioSMS>();
    form->findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("Visita domani"));
    form->ButtonConfermaClick();
    ASSERT_EQ(stub.requests().size(), 1);
    const auto fields = stub.requests().first();
    // The three numbers are joined with commas into one DEST field of a single request.
    EXPECT_EQ(tests::SmsGatewayStub::value(fields, "DEST"), QStringLiteral("393331,393332,41793"));
    EXPECT_EQ(tests::SmsGatewayStub::value(fields, "MITT"), QStringLiteral("SMS"));
    EXPECT_EQ(tests::SmsGatewayStub::value(fields, "UID"), QStringLiteral("utente"));
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Messaggio inviato con successo"));
    // Deletions are processed so the form closed on success is really gone before the lookup.
    tests::TestMainWindowServices::processDeletions();
    EXPECT_EQ(desk::common::findChildForm<TFormInvioSMS>(), nullptr);
}

TEST_F(SmsForm, RefusedCredentialsKeepTheWindowOpenWithTheText)
{
    tests::SmsGatewayStub stub({QStringLiteral("body:99")});
    useGateway(stub.baseAddress());
    openSmsForm({QStringLiteral("393331")}, QStringLiteral("u"), QStringLiteral("x"));
    auto *form = desk::common::findChildForm<TFormInvioSMS>();
    form->findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("Ciao"));
    form->ButtonConfermaClick();
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Attenzione: username o password errata."));
    // The credentials message is expected while the form stays open.
    EXPECT_NE(desk::common::findChildForm<TFormInvioSMS>(), nullptr);
}

TEST_F(SmsForm, CounterReachesZeroAt160AndTheMemoTakesNoMore)
{
    openSmsForm({}, {}, {});
    auto *form = desk::common::findChildForm<TFormInvioSMS>();
    auto *memo = form->findChild<QPlainTextEdit *>();
    // 158 letters plus a line break leave zero, so the line break counts as two: 158 + 2 = 160.
    memo->setPlainText(QString(158, QLatin1Char('a')) + QLatin1Char('\n'));
    EXPECT_EQ(form->charactersLeft(), 0);
    // Setting 170 characters at once keeps only 160.
    memo->setPlainText(QString(170, QLatin1Char('b')));
    EXPECT_EQ(memo->toPlainText().size(), 160);
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("LabelCaratteri"))->text(),
              QStringLiteral("Caratteri Disponibili: 0"));
}

// Regression: a keystroke in a full memo cut the end of the text and moved the cursor there.
TEST_F(SmsForm, AKeystrokeInAFullMemoIsRefusedAndTheTextAndCursorStay)
{
    openSmsForm({}, {}, {});
    auto *form = desk::common::findChildForm<TFormInvioSMS>();
    auto *memo = form->findChild<QPlainTextEdit *>();
    // 80 + 79 + 1 = 160 characters leave no room, so both keystrokes at position 10 must change
    // neither the text nor the caret.
    const QString full =
        QString(80, QLatin1Char('a')) + QString(79, QLatin1Char('z')) + QLatin1Char('!');
    memo->setPlainText(full);
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(10);
    memo->setTextCursor(cursor);
    QTest::keyClick(memo, Qt::Key_X);
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), full);
    EXPECT_EQ(memo->textCursor().position(), 10);
    // Room made by a deletion takes the next keystroke where it is typed.
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_X);
    EXPECT_EQ(memo->toPlainText(), full.left(9) + QLatin1Char('x') + full.mid(10));
    EXPECT_EQ(memo->textCursor().position(), 10);
    EXPECT_EQ(form->charactersLeft(), 0);
}

// Regression: a client whose "Name <address>" was longer than the log's EMAIL column (64)
// could be sent nothing: every row was refused before its message went.
TEST_F(RequestMailing, AClientWithALongNameGetsTheMessagesLoggedUnderTheBareAddress)
{
    tests::SmtpSink sink;
    useSmtp(sink.port());
    const QString name = QStringLiteral("Immobiliare Costruzioni Generali del Nord Est S.r.l.");
    const QString address = QStringLiteral("amministrazione@costruzioni.it");
    // The quoted form "name" <address> runs to 52 + 30 + 5 = 87 characters, over the 64 of the
    // log's EMAIL column; the test expects the bare address logged instead.
    m_request = addRequest(name, address);
    TFormInvioEmaildaRichiesta *form = handOver();
    form->selectAll();
    form->ButtonInviaEMailSMSClick(Medium::Email);
    ASSERT_TRUE(sink.waitForMessages(5));
    for (const QJsonObject &m : sink.messages())
        EXPECT_TRUE(
            m.value("to").toString().endsWith(QLatin1Char('<') + address + QLatin1Char('>')))
            << m.value("to").toString().toStdString();
    const auto rows = logRowsFromSecondConnection();
    // No send was logged beforehand here, so the five new rows are all there is.
    ASSERT_EQ(rows.size(), 5);
    for (const auto &row : rows)
        EXPECT_EQ(row["EMAIL"].toString(), address);
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Invio completato con successo!"));
}

// Regression: the log kept the description's bare line ends while the mail went with CR LF.
TEST_F(RequestMailing, TheLoggedTextIsTheTextThatWentWithCrLfLineEnds)
{
    {
        platform::db::Transaction t(m_db.db());
        platform::db::executeStatement(t,
                                       QStringLiteral("update ANNUNCI_IMMOBILI set DESCRIZIONE=? "
                                                      "where ID_ANNUNCIO_IMMOBILE=?"),
                                       {QStringLiteral("Riga uno\nRiga due\rRiga tre"), m_listing});
        t.commit();
    }
    tests::SmtpSink sink;
    useSmtp(sink.port());
    TFormInvioEmaildaRichiesta *form = handOver();
    form->selectAll();
    form->ButtonInviaEMailSMSClick(Medium::Email);
    ASSERT_TRUE(sink.waitForMessages(5));
    QString sent;
    for (const QJsonObject &m : sink.messages())
        if (m.value("text").toString().contains(QStringLiteral("Riga uno")))
            sent = m.value("text").toString();
    ASSERT_FALSE(sent.isEmpty());
    QString logged;
    for (const auto &row : logRowsFromSecondConnection())
        if (row["ID_ANNUNCIO_IMMOBILE"].toInt() == m_listing)
            logged = row["CORPO"].toString();
    EXPECT_TRUE(logged.contains(QStringLiteral("Riga uno\r\nRiga due\r\nRiga tre\r\n")))
        << logged.toStdString();
    // With CRs removed, the logged body must equal the text that went.
    EXPECT_EQ(QString(logged).remove(QLatin1Char('\r')), QString(sent).remove(QLatin1Char('\r')));
    // Every LF in the log must be part of a CR LF pair.
    EXPECT_EQ(logged.count(QLatin1Char('\n')), logged.count(QStringLiteral("\r\n")));
}

// Regression: the grid menu's item read "Val All'Annuncio" beside the button it stands for.
TEST_F(SentLists, TheMenuItemsReadAsTheButtons)
{
    const int request = addRequest(QStringLiteral("Verdi"), QStringLiteral("v@example.it"));
    // Both lists are opened; for each one, every button caption must appear among the grid menu's
    // actions, and the first item must read "Vai all'Annuncio".
    showSendsOfListing(m_listing);
    showSendsOfRequest(request);
    const QList<QWidget *> lists{desk::common::findChildForm<TFormElencoInviidaAnnuncio>(),
                                 desk::common::findChildForm<TFormElencoInviidaRichiesta>()};
    for (QWidget *list : lists) {
        ASSERT_NE(list, nullptr);
        const auto *menu = list->findChild<QMenu *>(QStringLiteral("PopupMenuGriglia"));
        ASSERT_NE(menu, nullptr);
        QStringList items;
        for (const QAction *action : menu->actions())
            items << action->text();
        for (const char *button : {"ButtonAnnuncio", "ButtonRichiesta"}) {
            const QString caption =
                list->findChild<QPushButton *>(QString::fromLatin1(button))->text();
            EXPECT_TRUE(items.contains(caption)) << caption.toStdString();
        }
        EXPECT_EQ(items.first(), QStringLiteral("Vai all'Annuncio"));
    }
}
