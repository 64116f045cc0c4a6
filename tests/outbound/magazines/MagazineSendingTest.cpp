// The magazine-sending window on a real database and the SMTP sink: the queue filled by
// drops, its changes committed as they are made, and "Esegui Invio".
#include "tests/outbound/magazines/MagazineFixture.h"
#include "tests/platform/net/SmtpSink.h"
#include "tests/support/EventLoop.h"

#include "outbound/magazines/MagazineHandOver.h"
#include "outbound/magazines/MagazineQueueModel.h"
#include "outbound/magazines/TFormInvioAnnunciARiviste.h"

#include "desk/common/ListingSaveReceivers.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/SystemPaths.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using desk::common::ListingSaveReceiver;
using desk::common::ListingSaveReceivers;
using desk::common::MessageIcon;
using desk::common::Reply;
using outbound::magazines::MagazineQueueModel;
using outbound::magazines::TFormInvioAnnunciARiviste;
using tests::MagazineRecords;
using tests::SmtpSink;

namespace {

// The window shows this when a queue already holds its maximum, and also when the magazine has no
// maximum at all.
const QString kFull =
    QStringLiteral("Impossibile aggiungere altri Annunci. Il Numero Massimo è già stato raggiunto");
// The window shows this when the listing is already in the current magazine's queue; the drop then
// adds nothing.
const QString kTwice = QStringLiteral(
    "L'Annuncio che si vuole inserire è già presente nella lista degli annunci da inviare");

// Shared helpers for the sending tests. The database, prompter, records(), openSending(), drop()
// and the seat helpers come from MagazineFixture.
class MagazineSending : public tests::MagazineFixture {
protected:
    // Builds the text the listing search drags: id, reference, rooms fixed at 3, town fixed at
    // BOLOGNA, then the photo flag. For example, id 12, reference B1 and flag S give
    // 12|B1|3|BOLOGNA|S.
    static QString dragText(int listingId, const QString &reference, const QString &photo)
    {
        return QStringLiteral("%1|%2|3|BOLOGNA|%3").arg(listingId).arg(reference, photo);
    }
    // Reads over a second connection, so only rows the window has already committed are seen.
    // Ordering by ID gives insertion order, which the tests index into.
    QList<QVariantMap> queueSeenElsewhere(int magazineId)
    {
        return seenFromAnotherSeat(QStringLiteral("select ID_ANNUNCIO_IMMOBILE, FOTO from "
                                                  "INVII_RIVISTA where ID_RIVISTA=? order by ID"),
                                   {magazineId});
    }
    // Reads the references from the window's model in its row order, not from the grid's text.
    static QStringList references(TFormInvioAnnunciARiviste *form)
    {
        QStringList list;
        for (const auto &row : form->queueModel()->rows())
            list << row.reference;
        return list;
    }
    static QPushButton *button(QWidget *form, const char *name)
    {
        return form->findChild<QPushButton *>(QLatin1String(name));
    }
    static QString field(QWidget *form, const char *name)
    {
        return form->findChild<QLineEdit *>(QLatin1String(name))->text();
    }
    // Lists only files, not folders, of the private temporary folder. The batch tests compare this
    // list before and after sending.
    QStringList tempFiles() const
    {
        return QDir(desk::common::privateTempFolder()).entryList(QDir::Files);
    }
    // Photo files are placed in the test database's folder.
    QString photoPath(const QString &name) const { return m_db.dir().file(name); }
};

// The limit is 3 and there are four listings. B1 dropped twice shows kTwice, B2 and B3 fill the
// queue, B4 shows kFull, and a text that is not a listing is dropped silently.
TEST_F(MagazineSending, DropsFillTheQueueUpToItsLimitAndNeverTwice)
{
    const auto [magazine, listings] = records([](MagazineRecords &r) {
        const int m = r.magazine("CASA OGGI", "redazione@casaoggi.it", 3);
        QList<int> ids;
        for (int i = 1; i <= 4; ++i)
            ids << r.listing(QStringLiteral("BOLOGNA"), QStringLiteral("B%1").arg(i));
        return std::pair{m, ids};
    });
    // No useSmtp call here, so the options have no mail server and the window says so once when it
    // opens.
    TFormInvioAnnunciARiviste *form = openSending();
    // No mail server in the options: said once, and "Esegui Invio" stays off.
    EXPECT_EQ(errors(), (QStringList{QStringLiteral("Opzioni per l'Invio non definite")}));
    // Opening the window registers it as the receiver for listing saves in the MagazineSending
    // role.
    EXPECT_TRUE(ListingSaveReceivers::isOpen(ListingSaveReceiver::Role::MagazineSending));

    drop(form, dragText(listings[0], QStringLiteral("B1"), QStringLiteral("S")));
    drop(form, dragText(listings[0], QStringLiteral("B1"), QStringLiteral("S")));
    EXPECT_EQ(m_prompter->last().text, kTwice);
    EXPECT_EQ(m_prompter->last().title, QStringLiteral("Invio Annunci a Riviste"));
    drop(form, dragText(listings[1], QStringLiteral("B2"), QStringLiteral("N")));
    drop(form, dragText(listings[2], QStringLiteral("B3"), QStringLiteral("S")));
    drop(form, dragText(listings[3], QStringLiteral("B4"), QStringLiteral("S")));
    EXPECT_EQ(m_prompter->last().text, kFull);
    EXPECT_EQ(m_prompter->last().icon, MessageIcon::Error);
    drop(form, QStringLiteral("nessun annuncio")); // ignored without a message
    // This counts every prompt since the window opened; staying at three shows the non-listing
    // drop added none.
    EXPECT_EQ(m_prompter->prompts().size(), 3u);

    EXPECT_EQ(references(form), (QStringList{"B1", "B2", "B3"}));
    // The newest accepted row, the third, becomes the current one.
    EXPECT_EQ(form->currentQueueRowId(), form->queueModel()->rows().at(2).id);
    // Without a mail server sending stays off even with a full queue, while delete-all is on
    // because rows exist.
    EXPECT_FALSE(button(form, "ButtonInvio")->isEnabled());
    EXPECT_TRUE(button(form, "ButtonEliminaTutto")->isEnabled());
    // Regression: the queue was committed only when the window closed.
    const auto stored = queueSeenElsewhere(magazine);
    // Each accepted drop is visible from the other connection at once, and FOTO takes the drag's
    // photo flag: S for B1, N for B2.
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0]["ID_ANNUNCIO_IMMOBILE"].toInt(), listings[0]);
    EXPECT_EQ(stored[0]["FOTO"].toString(), QStringLiteral("S"));
    EXPECT_EQ(stored[1]["FOTO"].toString(), QStringLiteral("N"));
}

// Hand-over behaves like drops. The list holds listing 0 twice, an id of 0, and one listing beyond
// the limit of 3. Listing 0 is queued with S because its photo set FOTOSN, and listing 1 with N.
TEST_F(MagazineSending, HandedOverListingsAreQueuedWithTheirPhotosUpToTheLimit)
{
    const auto [magazine, listings] = records([this](MagazineRecords &r) {
        const int m = r.magazine("CASA OGGI", "redazione@casaoggi.it", 3);
        QList<int> ids;
        for (int i = 1; i <= 4; ++i)
            ids << r.listing(QStringLiteral("BOLOGNA"), QStringLiteral("B%1").arg(i));
        r.photo(ids[0], photoPath(QStringLiteral("b1.jpg")), 40, 30);
        return std::pair{m, ids};
    });
    // With no sending window open the hand-over is refused and returns false.
    EXPECT_FALSE(outbound::magazines::handOverListingsToMagazine({listings[0]}));
    TFormInvioAnnunciARiviste *form = openSending();
    const std::size_t before = m_prompter->prompts().size();

    // The repeated id prompts kTwice, the 0 is skipped with no prompt, and listing 3 finds the
    // queue full; the call still returns true.
    EXPECT_TRUE(outbound::magazines::handOverListingsToMagazine(
        {listings[0], listings[1], listings[0], 0, listings[2], listings[3]}));
    EXPECT_EQ(references(form), (QStringList{"B1", "B2", "B3"}));
    EXPECT_EQ(form->currentQueueRowId(), form->queueModel()->rows().at(2).id);
    const auto stored = queueSeenElsewhere(magazine);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0]["FOTO"].toString(), QStringLiteral("S"));
    EXPECT_EQ(stored[1]["FOTO"].toString(), QStringLiteral("N"));
    // The duplicate and the listing beyond the limit are told once each.
    ASSERT_EQ(m_prompter->prompts().size(), before + 2);
    EXPECT_EQ(m_prompter->prompts().at(before).text, kTwice);
    EXPECT_EQ(m_prompter->prompts().at(before + 1).text, kFull);

    // After closing and processing pending deletions the window is gone, so a further hand-over
    // returns false.
    form->close();
    tests::TestMainWindowServices::processDeletions();
    EXPECT_FALSE(outbound::magazines::handOverListingsToMagazine({listings[3]}));
}

// A null limit counts as already reached: the first drop shows kFull and nothing is queued.
TEST_F(MagazineSending, AMagazineWithoutALimitTakesNoListing)
{
    const int listing = records([](MagazineRecords &r) {
        r.magazine("CASA OGGI", "redazione@casaoggi.it", std::nullopt);
        return r.listing(QStringLiteral("BOLOGNA"), QStringLiteral("B1"));
    });
    TFormInvioAnnunciARiviste *form = openSending();
    drop(form, dragText(listing, QStringLiteral("B1"), QStringLiteral("S")));
    EXPECT_EQ(m_prompter->last().text, kFull);
    EXPECT_TRUE(references(form).isEmpty());
    // Deleting a single row stays off while the queue is empty.
    EXPECT_FALSE(button(form, "ButtonElimina")->isEnabled());
}

// Regression: a "|" in the dragged reference shifted the fields, and the photo flag was taken
// from the town.
TEST_F(MagazineSending, ADropWithAPipeInTheReferenceQueuesItsListingWithItsPhotoFlag)
{
    const auto [magazine, listing] = records([](MagazineRecords &r) {
        const int m = r.magazine("CASA OGGI", "redazione@casaoggi.it", 3);
        return std::pair{m, r.listing(QStringLiteral("BOLOGNA"), QStringLiteral("AB|12"))};
    });
    TFormInvioAnnunciARiviste *form = openSending();
    // Both the reference and the town hold a '|'. The listing must still be found, with reference
    // AB|12 and the last field S as the photo flag.
    drop(form, QStringLiteral("%1|AB|12|3|San Lazzaro|di Savena|S").arg(listing));
    const auto stored = queueSeenElsewhere(magazine);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0]["ID_ANNUNCIO_IMMOBILE"].toInt(), listing);
    EXPECT_EQ(stored[0]["FOTO"].toString(), QStringLiteral("S"));
    EXPECT_EQ(references(form), (QStringList{"AB|12"}));
}

// Three rows are queued before opening, each with the default FOTO N.
TEST_F(MagazineSending, PhotoFlagsAndDeletionsAreCommittedWhenMade)
{
    const int magazine = records([](MagazineRecords &r) {
        const int m = r.magazine("CASA OGGI", "redazione@casaoggi.it", 5);
        for (int i = 1; i <= 3; ++i)
            r.queue(m, r.listing(QStringLiteral("BOLOGNA"), QStringLiteral("B%1").arg(i)));
        return m;
    });
    TFormInvioAnnunciARiviste *form = openSending();
    MagazineQueueModel *model = form->queueModel();
    ASSERT_EQ(model->rowCount(), 3);
    const QModelIndex photo = model->index(1, MagazineQueueModel::Photo);
    EXPECT_TRUE(model->flags(photo) & Qt::ItemIsUserCheckable);
    // Checking row 1's photo box through the model writes FOTO=S for that row immediately.
    model->setData(photo, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(photo.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(queueSeenElsewhere(magazine)[1]["FOTO"].toString(), QStringLiteral("S"));

    // The all-photos box sets every row to S on the first click and back to N on the second, each
    // committed at once.
    form->findChild<QCheckBox *>("CheckBoxFotoTutti")->click();
    for (const auto &row : queueSeenElsewhere(magazine))
        EXPECT_EQ(row["FOTO"].toString(), QStringLiteral("S"));
    form->findChild<QCheckBox *>("CheckBoxFotoTutti")->click();
    for (const auto &row : queueSeenElsewhere(magazine))
        EXPECT_EQ(row["FOTO"].toString(), QStringLiteral("N"));

    // Making row 0 current selects B1 for the single-row deletion.
    form->grid()->setCurrentIndex(model->index(0, 0));
    // Replies are queued before each click because the confirmation takes its answer from this
    // queue as soon as it is asked.
    m_prompter->queueReply(Reply::Yes);
    button(form, "ButtonElimina")->click();
    EXPECT_EQ(m_prompter->last().title, QStringLiteral("Eliminazione Invio a Rivista"));
    EXPECT_EQ(m_prompter->last().text,
              QStringLiteral("Conferma l'eliminazione dell'Annuncio selezionato dagli invii per "
                             "la rivista corrente?"));
    EXPECT_EQ(m_prompter->last().defaultReply, Reply::No);
    EXPECT_EQ(references(form), (QStringList{"B2", "B3"}));
    EXPECT_EQ(queueSeenElsewhere(magazine).size(), 2);

    // Answering No to delete-all leaves both rows stored.
    m_prompter->queueReply(Reply::No);
    button(form, "ButtonEliminaTutto")->click();
    EXPECT_EQ(m_prompter->last().title, QStringLiteral("Eliminazione Invii a Rivista"));
    EXPECT_EQ(queueSeenElsewhere(magazine).size(), 2);
    m_prompter->queueReply(Reply::Yes);
    button(form, "ButtonEliminaTutto")->click();
    EXPECT_TRUE(queueSeenElsewhere(magazine).isEmpty());
    // An empty queue disables both delete-all and the jump to the listing.
    EXPECT_FALSE(button(form, "ButtonEliminaTutto")->isEnabled());
    EXPECT_FALSE(button(form, "ButtonAnnuncio")->isEnabled());
}

TEST_F(MagazineSending, AListingSaveRefreshesTheQueueAndTheJumpOpensTheListing)
{
    const int listing = records([](MagazineRecords &r) {
        const int m = r.magazine("CASA OGGI", "redazione@casaoggi.it", 5);
        const int l = r.listing(QStringLiteral("BOLOGNA"), QStringLiteral("B1"));
        r.queue(m, l);
        return l;
    });
    TFormInvioAnnunciARiviste *form = openSending();
    // The window does not see this committed change until a save notification arrives.
    writeFromAnotherSeat(
        QStringLiteral("update ANNUNCI_IMMOBILI set RIFERIMENTO='B1-BIS', PREZZO=99000 where "
                       "ID_ANNUNCIO_IMMOBILE=?"),
        {listing});
    // Notifying the MagazineSending role with the listing id reloads its queue row, bringing the
    // new reference and price.
    ListingSaveReceivers::notify(ListingSaveReceiver::Role::MagazineSending, listing);
    EXPECT_EQ(references(form), (QStringList{"B1-BIS"}));
    EXPECT_EQ(form->queueModel()->rows().at(0).price, 99000.0);

    tests::RecordedCommands &commands = m_services->recordedCommands();
    commands.clear();
    // A double-click on the current grid row and the listing button each record an editListing
    // command for the queued listing, so its id appears twice.
    form->grid()->doubleClicked(form->grid()->currentIndex());
    button(form, "ButtonAnnuncio")->click();
    const QList<int> opened = commands.firstIdsOf(QStringLiteral("editListing"));
    EXPECT_EQ(opened, (QList<int>{listing, listing}));

    form->close();
    tests::TestMainWindowServices::processDeletions();
    EXPECT_FALSE(ListingSaveReceivers::isOpen(ListingSaveReceiver::Role::MagazineSending));
}

TEST_F(MagazineSending, TheMagazinePanelShowsTheNextSendingAndTheNoteIsStoredOnClose)
{
    // Two magazines: the first with an old note and interval 15, the second never sent, with
    // interval 7.
    const auto [sent, never] = records([](MagazineRecords &r) {
        const int a = r.magazine("ABITARE", "b@abitare.it", 5, 15, "Nota vecchia");
        const int b = r.magazine("BORGHI", "c@borghi.it", 5, 7);
        return std::pair{a, b};
    });
    // The last sending is written from another connection before the window opens, so the panel
    // reads it on load.
    writeFromAnotherSeat(QStringLiteral("update RIVISTE set DATA_ULT_INVIO=? where ID=?"),
                         {QDateTime(QDate(2024, 3, 10), QTime(16, 45)), sent});
    TFormInvioAnnunciARiviste *form = openSending();
    EXPECT_EQ(field(form, "DBEditEmail"), QStringLiteral("b@abitare.it"));
    EXPECT_EQ(field(form, "DBEditDataUltInvio"), QStringLiteral("10/03/2024 16:45:00"));
    // The next sending is the last sending's date plus the 15-day interval, shown without a time.
    EXPECT_EQ(field(form, "DBEditDataProxInvio"), QStringLiteral("25/03/2024"));
    // The copy goes to the agency unless the user chose another address.
    EXPECT_EQ(field(form, "EditCC"), QStringLiteral("info@agenzia.it"));

    auto *note = form->findChild<QPlainTextEdit *>("DBMemoNote");
    note->setPlainText(QStringLiteral("Nota nuova"));
    // Switching to the second magazine stores the note typed for the first. With no last sending,
    // the next-sending field is empty.
    form->chooseMagazine(1);
    EXPECT_EQ(field(form, "DBEditDataProxInvio"), QString());
    EXPECT_EQ(field(form, "DBEditPeriodicita"), QStringLiteral("7"));
    EXPECT_EQ(seenFromAnotherSeat(QStringLiteral("select NOTE from RIVISTE where ID=?"), {sent})
                  .value(0)["NOTE"]
                  .toString(),
              QStringLiteral("Nota nuova"));
    note->setPlainText(QStringLiteral("Solo annunci con foto"));
    // Closing stores the note of the magazine current at that moment, the second one.
    form->close();
    EXPECT_EQ(seenFromAnotherSeat(QStringLiteral("select NOTE from RIVISTE where ID=?"), {never})
                  .value(0)["NOTE"]
                  .toString(),
              QStringLiteral("Solo annunci con foto"));
}

// Adds a private temporary folder and a standard queue of five listings for the sending tests.
class MagazineBatch : public MagazineSending {
protected:
    // The previous TMPDIR is read before it is replaced, so the destructor can put it back.
    MagazineBatch() : m_previousTemp(qgetenv("TMPDIR"))
    {
        // A temporary folder of this test's own, so that its prepared copies can be counted.
        QDir().mkpath(m_db.dir().file(QStringLiteral("tmp")));
        qputenv("TMPDIR", QFile::encodeName(m_db.dir().file(QStringLiteral("tmp"))));
    }
    // A TMPDIR that was unset or empty before the test ends up unset.
    ~MagazineBatch() override
    {
        if (m_previousTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_previousTemp);
    }

    // The magazine id, and the listing ids in the order they were created and queued.
    struct Batch {
        int magazine = 0;
        QList<int> listings;
    };
    // Five listings in two towns: a photo 1024 pixels wide (PNG), one not asked for, one
    // asked for but missing, and two references that differ only by "/" and "-", each with
    // a photo of its own.
    Batch makeBatch()
    {
        return records([&](MagazineRecords &r) {
            Batch b;
            b.magazine = r.magazine("CASA OGGI", "redazione@casaoggi.it", 10, 15,
                                    QStringLiteral("Da pubblicare sul numero di maggio."));
            b.listings << r.listing("BOLOGNA", "B-1", 2, 150000, "S",
                                    "Bilocale in centro.\r\nSecondo piano.");
            b.listings << r.listing("BOLOGNA", "B-2", 2, 0, "S", "Bilocale da ristrutturare.");
            b.listings << r.listing("BOLOGNA", "V-12/B", 3, 210000, "N", "Trilocale.");
            b.listings << r.listing("MODENA", "V/12-B", 3, 320000, "S", "Villa.");
            b.listings << r.listing("MODENA", "M-5", 4, 99000, "S", "Casale.");
            r.photo(b.listings[0], photoPath(QStringLiteral("grande.png")), 1024, 768);
            r.photo(b.listings[0], photoPath(QStringLiteral("altra.jpg")), 300, 200, false);
            r.photo(b.listings[1], photoPath(QStringLiteral("non-chiesta.jpg")), 640, 480);
            r.photo(b.listings[2], photoPath(QStringLiteral("prima.jpg")), 500, 300);
            r.photo(b.listings[3], photoPath(QStringLiteral("seconda.jpg")), 400, 300);
            // Queue flags by listing: the second has a photo but N, and the fifth has S but no
            // photo.
            const char *photo[] = {"S", "N", "S", "S", "S"};
            for (int i = 0; i < b.listings.size(); ++i)
                r.queue(b.magazine, b.listings[i], QString::fromLatin1(photo[i]));
            return b;
        });
    }

private:
    // TMPDIR as it was before the test; empty when it was not set.
    QByteArray m_previousTemp;
};

TEST_F(MagazineBatch, FiveListingsGoAsOneMailWithTheirLinesAndPhotosAndTheDateIsSet)
{
    SmtpSink sink;
    // The sink must run before the window opens, because opening tests the server; the connection
    // count at the end relies on this.
    useSmtp(sink.port());
    const Batch batch = makeBatch();
    TFormInvioAnnunciARiviste *form = openSending();
    EXPECT_TRUE(form->isSmtpReady());
    form->findChild<QCheckBox *>("CheckBoxInvioCC")->setChecked(true);
    form->findChild<QLineEdit *>("EditCC")->setText(QStringLiteral("copia@agenzia.it"));
    const QStringList tempBefore = tempFiles();
    // Taken a second early as a margin when comparing with the stored sending time.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    // Yes answers the sending confirmation, which is the first prompt.
    m_prompter->queueReply(Reply::Yes);
    button(form, "ButtonInvio")->click();
    EXPECT_EQ(m_prompter->prompts().at(0).text,
              QStringLiteral("Conferma l'Invio degli Annunci selezionati alla Rivista Corrente?"));
    EXPECT_EQ(m_prompter->prompts().at(0).icon, MessageIcon::Question);
    EXPECT_EQ(m_prompter->last().text,
              QStringLiteral("Invio degli Annunci completato correttamente!"));
    EXPECT_EQ(m_prompter->last().icon, MessageIcon::Information);

    // The mail reaches the sink asynchronously, so the test waits for one message before reading.
    ASSERT_TRUE(sink.waitForMessages(1));
    const QList<QJsonObject> messages = sink.messages();
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject mail = messages[0];
    EXPECT_EQ(mail["subject"].toString(), QStringLiteral("Pubblicazione Annunci Agenzia Città"));
    EXPECT_EQ(mail["mail_from"].toString(), QStringLiteral("info@agenzia.it"));
    // The copy address is both an envelope recipient and the Cc header.
    EXPECT_EQ(mail["rcpt_tos"].toArray().toVariantList(),
              (QVariantList{"redazione@casaoggi.it", "copia@agenzia.it"}));
    EXPECT_EQ(mail["cc"].toString(), QStringLiteral("copia@agenzia.it"));
    // The magazine note and a blank line come first, then groups by town and rooms. B-2 has price
    // 0 and V-12/B has priceVisible N, so neither gets a PREZZO line. The CRLF in B-1's showcase
    // becomes two lines.
    const QStringList expected = {"Da pubblicare sul numero di maggio.",
                                  "",
                                  "BOLOGNA",
                                  "NR LOCALI 2",
                                  "RIF B-1",
                                  "PREZZO Euro 150.000",
                                  "Bilocale in centro.",
                                  "Secondo piano.",
                                  "",
                                  "RIF B-2",
                                  "Bilocale da ristrutturare.",
                                  "",
                                  "NR LOCALI 3",
                                  "RIF V-12/B",
                                  "Trilocale.",
                                  "",
                                  "MODENA",
                                  "NR LOCALI 3",
                                  "RIF V/12-B",
                                  "PREZZO Euro 320.000",
                                  "Villa.",
                                  "",
                                  "NR LOCALI 4",
                                  "RIF M-5",
                                  "PREZZO Euro 99.000",
                                  "Casale.",
                                  ""};
    QString text = mail["text"].toString();
    // The body uses CRLF line ends. Normalizing lets a split on LF compare lines, and mid()
    // ignores anything after the expected lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(text.split(QLatin1Char('\n')).mid(0, expected.size()), expected);

    const QJsonArray attachments = mail["attachments"].toArray();
    // Only main photos of rows flagged S are attached: B-1's PNG and the JPEGs of V-12/B and
    // V/12-B. B-2 is flagged N, M-5 has no photo, and B-1's second photo is not the main one.
    ASSERT_EQ(attachments.size(), 3);
    QStringList names;
    for (const auto &a : attachments)
        names << a.toObject()["filename"].toString();
    // Regression: the photos of «V-12/B» and «V/12-B» had the same name and one replaced the
    // other; the re-encoded photo kept the name ".png".
    EXPECT_EQ(names, (QStringList{"B_1.jpg", "V_12_B.jpg", "V_12_B_2.jpg"}));
    // The 1024×768 photo is scaled to 800 wide keeping its ratio (768×800/1024 = 600) and
    // re-encoded as JPEG, which is why its name ends in .jpg.
    const QImage scaled(attachments[0].toObject()["path"].toString());
    EXPECT_EQ(scaled.size(), QSize(800, 600));
    EXPECT_EQ(attachments[0].toObject()["content_type"].toString(), QStringLiteral("image/jpeg"));
    const auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The 500- and 400-pixel-wide photos are attached unchanged, byte for byte, as two distinct
    // files.
    EXPECT_EQ(bytes(attachments[1].toObject()["path"].toString()),
              bytes(photoPath(QStringLiteral("prima.jpg"))));
    EXPECT_EQ(bytes(attachments[2].toObject()["path"].toString()),
              bytes(photoPath(QStringLiteral("seconda.jpg"))));
    EXPECT_NE(bytes(attachments[1].toObject()["path"].toString()),
              bytes(attachments[2].toObject()["path"].toString()));

    const QVariantMap magazine =
        seenFromAnotherSeat(QStringLiteral("select DATA_ULT_INVIO from RIVISTE where ID=?"),
                            {batch.magazine})
            .value(0);
    // DATA_ULT_INVIO is set at sending, and the panel shows it with its date plus the 15-day
    // interval.
    EXPECT_GE(magazine["DATA_ULT_INVIO"].toDateTime(), before);
    EXPECT_EQ(field(form, "DBEditDataUltInvio"),
              magazine["DATA_ULT_INVIO"].toDateTime().toString("dd/MM/yyyy HH:mm:ss"));
    EXPECT_EQ(field(form, "DBEditDataProxInvio"),
              magazine["DATA_ULT_INVIO"].toDateTime().date().addDays(15).toString("dd/MM/yyyy"));
    // The queue stays; the prepared copy is gone.
    EXPECT_EQ(form->queueModel()->rowCount(), 5);
    // Prepared attachment copies are removed after sending, so the folder lists the same files as
    // before.
    EXPECT_EQ(tempFiles(), tempBefore);
    EXPECT_EQ(sink.connections(), 2); // the test when the window opened, then the run
}

// The sink is destroyed at the end of the inner block, so the server answered when the window
// opened but is gone at sending.
TEST_F(MagazineBatch, AServerGoneAtSendingSendsNothingAndLeavesTheDate)
{
    const Batch batch = makeBatch();
    TFormInvioAnnunciARiviste *form = nullptr;
    {
        SmtpSink sink;
        useSmtp(sink.port());
        form = openSending();
        ASSERT_TRUE(form->isSmtpReady());
    }
    m_prompter->queueReply(Reply::Yes);
    button(form, "ButtonInvio")->click();
    // The connection failure is reported, DATA_ULT_INVIO stays null, and sending stays enabled for
    // another try.
    EXPECT_EQ(errors(), (QStringList{QStringLiteral("Impossibile connettersi al server SMTP")}));
    EXPECT_TRUE(seenFromAnotherSeat(QStringLiteral("select DATA_ULT_INVIO from RIVISTE where ID=?"),
                                    {batch.magazine})
                    .value(0)["DATA_ULT_INVIO"]
                    .isNull());
    EXPECT_TRUE(button(form, "ButtonInvio")->isEnabled());
}

TEST_F(MagazineBatch, AMessageTheServerRefusesIsReportedAndLeavesTheDate)
{
    // The sink is started with arguments that make it refuse the message data.
    SmtpSink sink({QStringLiteral("--fail-data"), QStringLiteral("1")});
    useSmtp(sink.port());
    const Batch batch = makeBatch();
    TFormInvioAnnunciARiviste *form = openSending();
    const QStringList tempBefore = tempFiles();
    m_prompter->queueReply(Reply::Yes);
    button(form, "ButtonInvio")->click();
    // There is exactly one error, under the window's title. The date stays null, and the prepared
    // copies are removed anyway.
    ASSERT_EQ(errors().size(), 1);
    EXPECT_EQ(m_prompter->last().title, QStringLiteral("Invio Annunci a Riviste"));
    EXPECT_TRUE(seenFromAnotherSeat(QStringLiteral("select DATA_ULT_INVIO from RIVISTE where ID=?"),
                                    {batch.magazine})
                    .value(0)["DATA_ULT_INVIO"]
                    .isNull());
    EXPECT_EQ(tempFiles(), tempBefore);
}

// Regression: a line break in the magazine's address went into the message's header.
TEST_F(MagazineBatch, AnAddressWithALineBreakIsRefusedBeforeAnythingIsSent)
{
    SmtpSink sink;
    useSmtp(sink.port());
    const Batch batch = makeBatch();
    // The address is changed from another connection before opening, so the window loads the CR LF
    // and the extra header line.
    writeFromAnotherSeat(
        QStringLiteral("update RIVISTE set EMAIL=? where ID=?"),
        {QStringLiteral("redazione@casaoggi.it\r\nBcc: altri@example.it"), batch.magazine});
    TFormInvioAnnunciARiviste *form = openSending();
    // No reply is queued because the address check runs before any confirmation, leaving the error
    // as the only prompt.
    button(form, "ButtonInvio")->click();
    EXPECT_EQ(errors(),
              (QStringList{QStringLiteral("L'indirizzo EMail della rivista "
                                          "\"redazione@casaoggi.it\r\nBcc: altri@example.it\" "
                                          "non è valido.")}));
    EXPECT_EQ(m_prompter->prompts().size(), 1u); // no question before the refusal
    EXPECT_EQ(sink.connections(), 1);            // the test when the window opened
}

} // namespace
