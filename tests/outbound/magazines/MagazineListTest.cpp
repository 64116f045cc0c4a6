// The magazine list and editor on a real database: sorting, inserting, editing, deleting with
// the queue, and the saves that meet another seat's work.
#include "tests/outbound/magazines/MagazineFixture.h"

#include "outbound/magazines/MagazineListModel.h"
#include "outbound/magazines/TFormGestioneRiviste.h"
#include "outbound/magazines/TFormInsVarRiviste.h"

#include "desk/common/OpenChildForm.h"

#include <QBrush>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using desk::common::MessageIcon;
using desk::common::Reply;
using outbound::magazines::MagazineListModel;
using outbound::magazines::TFormGestioneRiviste;
using outbound::magazines::TFormInsVarRiviste;

namespace {

class MagazineList : public tests::MagazineFixture {
protected:
    TFormGestioneRiviste *openList()
    {
        auto *list = desk::common::openChildForm<TFormGestioneRiviste>();
        QCoreApplication::processEvents();
        return list;
    }
    static QStringList names(TFormGestioneRiviste *list)
    {
        QStringList shown;
        auto *model = static_cast<MagazineListModel *>(list->grid()->model());
        for (const auto &m : model->rows())
            shown << m.description;
        return shown;
    }
    static QString currentName(TFormGestioneRiviste *list)
    {
        const QModelIndex current = list->grid()->currentIndex();
        return current.isValid() ? list->grid()->model()->index(current.row(), 0).data().toString()
                                 : QString();
    }
    static QPushButton *button(QWidget *form, const char *name)
    {
        return form->findChild<QPushButton *>(QLatin1String(name));
    }
    static QLineEdit *edit(QWidget *form, const char *name)
    {
        return form->findChild<QLineEdit *>(QLatin1String(name));
    }
    static QColor labelColour(QWidget *form, const char *text)
    {
        for (QLabel *label : form->findChildren<QLabel *>())
            if (label->text() == QString::fromUtf8(text))
                return label->palette().color(QPalette::WindowText);
        return {};
    }
    QVariantMap stored(int id)
    {
        return seenFromAnotherSeat(QStringLiteral("select * from RIVISTE where ID=?"), {id})
            .value(0);
    }
};

TEST_F(MagazineList, OpensInNameOrderAndSortsByTheTitlesClicked)
{
    records([](tests::MagazineRecords &r) {
        r.magazine("CASA OGGI", "a@casaoggi.it", 5, 15, "zeta");
        r.magazine("ABITARE", "b@abitare.it", 5, 15, "beta");
        r.magazine("BORGHI", "c@borghi.it", 5, 15, "alfa");
        return 0;
    });
    writeFromAnotherSeat(QStringLiteral("update RIVISTE set FAX=?, TELEFONO=? where DESCRIZIONE=?"),
                         {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("CASA OGGI")});
    writeFromAnotherSeat(QStringLiteral("update RIVISTE set FAX=?, TELEFONO=? where DESCRIZIONE=?"),
                         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("ABITARE")});
    writeFromAnotherSeat(QStringLiteral("update RIVISTE set FAX=?, TELEFONO=? where DESCRIZIONE=?"),
                         {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("BORGHI")});
    TFormGestioneRiviste *list = openList();
    EXPECT_EQ(names(list), (QStringList{"ABITARE", "BORGHI", "CASA OGGI"}));
    EXPECT_EQ(currentName(list), QStringLiteral("ABITARE"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Gestione Riviste"));

    const int fax = int(MagazineListModel::fields().indexOf("FAX"));
    const int phone = int(MagazineListModel::fields().indexOf("TELEFONO"));
    const int note = int(MagazineListModel::fields().indexOf("NOTE"));
    list->grid()->horizontalHeader()->sectionClicked(fax);
    EXPECT_EQ(names(list), (QStringList{"ABITARE", "BORGHI", "CASA OGGI"}));
    EXPECT_EQ(list->grid()
                  ->model()
                  ->headerData(fax, Qt::Horizontal, Qt::BackgroundRole)
                  .value<QBrush>()
                  .color(),
              QColor(254, 213, 153));
    EXPECT_FALSE(
        list->grid()->model()->headerData(phone, Qt::Horizontal, Qt::BackgroundRole).isValid());
    // The current magazine stays current through the sorts.
    EXPECT_EQ(currentName(list), QStringLiteral("ABITARE"));
    list->titleClicked(fax);
    EXPECT_EQ(names(list), (QStringList{"CASA OGGI", "BORGHI", "ABITARE"}));
    EXPECT_EQ(list->grid()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    list->titleClicked(fax);
    EXPECT_EQ(names(list), (QStringList{"ABITARE", "BORGHI", "CASA OGGI"}));
    EXPECT_FALSE(list->grid()->horizontalHeader()->isSortIndicatorShown());
    list->titleClicked(fax);
    list->titleClicked(phone); // another column keeps the direction
    EXPECT_EQ(names(list), (QStringList{"CASA OGGI", "ABITARE", "BORGHI"}));
    list->titleClicked(note);
    // Regression: the notes were sorted by their storage IDs, not by their text.
    EXPECT_EQ(names(list), (QStringList{"BORGHI", "ABITARE", "CASA OGGI"}));
}

TEST_F(MagazineList, ANewMagazineIsStoredInCapitalsAndBecomesTheListsCurrentRow)
{
    records([](tests::MagazineRecords &r) { return r.magazine("ABITARE", "b@abitare.it"); });
    TFormGestioneRiviste *list = openList();
    button(list, "ButtonInserisci")->click();
    auto *editor = desk::common::findChildForm<TFormInsVarRiviste>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Inserimento Rivista"));
    QTest::keyClicks(edit(editor, "EditDescr"), QStringLiteral("Casa Oggi"));
    QTest::keyClicks(edit(editor, "EditEmail"), QStringLiteral("redazione@casaoggi.it"));
    QTest::keyClicks(edit(editor, "EditReferente"), QStringLiteral("Marta Bassi"));
    editor->findChild<QPlainTextEdit *>("EditNote")->setPlainText(QStringLiteral("Grazie."));
    edit(editor, "EditNAnnunci")->clear();
    edit(editor, "EditPeriodicita")->clear();
    EXPECT_EQ(edit(editor, "EditDescr")->text(), QStringLiteral("CASA OGGI"));
    EXPECT_TRUE(editor->isModified());

    m_prompter->queueReply(Reply::No); // no next magazine
    button(editor, "ButtonConferma")->click();
    const auto &asked = m_prompter->last();
    EXPECT_EQ(asked.text, QStringLiteral("La rivista è stata inserita correttamente. Procedere "
                                         "con un nuovo inserimento?"));
    EXPECT_EQ(asked.icon, MessageIcon::Information);
    EXPECT_EQ(asked.defaultReply, Reply::No);

    const QList<QVariantMap> rows =
        seenFromAnotherSeat(QStringLiteral("select * from RIVISTE where DESCRIZIONE='CASA OGGI'"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["EMAIL"].toString(), QStringLiteral("redazione@casaoggi.it"));
    EXPECT_EQ(rows[0]["REFERENTE"].toString(), QStringLiteral("Marta Bassi"));
    EXPECT_EQ(rows[0]["NOTE"].toString(), QStringLiteral("Grazie."));
    // Empty number fields store 0.
    EXPECT_EQ(rows[0]["N_ANNUNCI"].toInt(), 0);
    EXPECT_EQ(rows[0]["PERIODICITA"].toInt(), 0);
    EXPECT_FALSE(rows[0]["N_ANNUNCI"].isNull());
    EXPECT_EQ(currentName(list), QStringLiteral("CASA OGGI"));
    EXPECT_EQ(names(list), (QStringList{"ABITARE", "CASA OGGI"}));
    tests::TestMainWindowServices::processDeletions();
    EXPECT_EQ(desk::common::findChildForm<TFormInsVarRiviste>(), nullptr);
}

TEST_F(MagazineList, YesAfterAnInsertionClearsTheEditorForTheNextMagazine)
{
    auto *editor = desk::common::openChildForm<TFormInsVarRiviste>();
    editor->editMagazine(0);
    QTest::keyClicks(edit(editor, "EditDescr"), QStringLiteral("uno"));
    QTest::keyClicks(edit(editor, "EditEmail"), QStringLiteral("uno@riviste.it"));
    m_prompter->queueReply(Reply::Yes);
    editor->ButtonConfermaClick();
    EXPECT_EQ(edit(editor, "EditDescr")->text(), QString());
    EXPECT_EQ(edit(editor, "EditNAnnunci")->text(), QStringLiteral("0"));
    EXPECT_FALSE(editor->isModified());
    QTest::keyClicks(edit(editor, "EditDescr"), QStringLiteral("due"));
    QTest::keyClicks(edit(editor, "EditEmail"), QStringLiteral("due@riviste.it"));
    m_prompter->queueReply(Reply::No);
    editor->ButtonConfermaClick();
    const auto rows =
        seenFromAnotherSeat(QStringLiteral("select DESCRIZIONE from RIVISTE order by ID"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["DESCRIZIONE"].toString(), QStringLiteral("UNO"));
    EXPECT_EQ(rows[1]["DESCRIZIONE"].toString(), QStringLiteral("DUE"));
}

TEST_F(MagazineList, TheEditorRefusesANameOrAddressMissingAndPaintsItsLabelRed)
{
    auto *editor = desk::common::openChildForm<TFormInsVarRiviste>();
    editor->editMagazine(0);
    const QColor normal = labelColour(editor, "Descrizione:");
    editor->ButtonConfermaClick();
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Inserire la Descrizione"));
    EXPECT_EQ(m_prompter->last().icon, MessageIcon::Error);
    EXPECT_EQ(m_prompter->last().title, QStringLiteral("Inserimento Rivista"));
    EXPECT_EQ(labelColour(editor, "Descrizione:"), QColor(Qt::red));

    QTest::keyClicks(edit(editor, "EditDescr"), QStringLiteral("Casa"));
    editor->ButtonConfermaClick();
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Inserire una EMail"));
    EXPECT_EQ(labelColour(editor, "Descrizione:"), normal);
    EXPECT_EQ(labelColour(editor, "EMail:"), QColor(Qt::red));

    QTest::keyClicks(edit(editor, "EditEmail"), QStringLiteral("redazione.casa.it"));
    editor->ButtonConfermaClick();
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("EMail non accettabile"));
    EXPECT_TRUE(seenFromAnotherSeat(QStringLiteral("select ID from RIVISTE")).isEmpty());
    // Closing at the end leaves the refused values unsaved.
    m_prompter->queueReply(Reply::No);
}

TEST_F(MagazineList, AChangeIsSavedAndClosesTheEditor)
{
    const int id = records(
        [](tests::MagazineRecords &r) { return r.magazine("ABITARE", "b@abitare.it", 4, 30); });
    TFormGestioneRiviste *list = openList();
    list->grid()->doubleClicked(list->grid()->currentIndex());
    auto *editor = desk::common::findChildForm<TFormInsVarRiviste>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Modifica Rivista"));
    EXPECT_EQ(editor->magazineId(), id);
    EXPECT_EQ(edit(editor, "EditNAnnunci")->text(), QStringLiteral("4"));
    edit(editor, "EditTelefono")->selectAll();
    QTest::keyClicks(edit(editor, "EditTelefono"), QStringLiteral("02 999"));
    button(editor, "ButtonConferma")->click();
    EXPECT_EQ(stored(id)["TELEFONO"].toString(), QStringLiteral("02 999"));
    EXPECT_EQ(stored(id)["PERIODICITA"].toInt(), 30);
    tests::TestMainWindowServices::processDeletions();
    EXPECT_EQ(desk::common::findChildForm<TFormInsVarRiviste>(), nullptr);
    EXPECT_TRUE(m_prompter->prompts().empty());
}

TEST_F(MagazineList, ClosingAfterTypingAsksToSaveAndRightAfterOpeningDoesNot)
{
    const int id =
        records([](tests::MagazineRecords &r) { return r.magazine("ABITARE", "b@abitare.it"); });
    auto *editor = desk::common::openChildForm<TFormInsVarRiviste>();
    editor->editMagazine(id);
    EXPECT_FALSE(editor->isModified());
    EXPECT_TRUE(editor->canClose());
    EXPECT_TRUE(m_prompter->prompts().empty());

    QTest::keyClicks(edit(editor, "EditTelefono"), QStringLiteral("7"));
    m_prompter->queueReply(Reply::Cancel);
    EXPECT_FALSE(editor->canClose());
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Campi modificati. Salvare i dati immessi?"));
    EXPECT_EQ(m_prompter->last().icon, MessageIcon::Warning);
    EXPECT_EQ(m_prompter->last().buttons, desk::common::MessageButtons::YesNoCancel);
    m_prompter->queueReply(Reply::Yes);
    EXPECT_FALSE(editor->canClose()); // the save runs next, and closes the editor
    QCoreApplication::processEvents();
    EXPECT_TRUE(stored(id)["TELEFONO"].toString().endsWith(QLatin1Char('7')));
    tests::TestMainWindowServices::processDeletions();
    EXPECT_EQ(desk::common::findChildForm<TFormInsVarRiviste>(), nullptr);
}

// Regression: saving a magazine that another seat had deleted reported success.
TEST_F(MagazineList, SavingAMagazineDeletedMeanwhileSaysSoAndStoresNothing)
{
    const int id =
        records([](tests::MagazineRecords &r) { return r.magazine("ABITARE", "b@abitare.it"); });
    auto *editor = desk::common::openChildForm<TFormInsVarRiviste>();
    editor->editMagazine(id);
    QTest::keyClicks(edit(editor, "EditFax"), QStringLiteral("051"));
    writeFromAnotherSeat(QStringLiteral("delete from RIVISTE where ID=?"), {id});
    editor->ButtonConfermaClick();
    EXPECT_EQ(errors(), (QStringList{QStringLiteral(
                            "La rivista non esiste più: potrebbe essere stata eliminata da "
                            "un'altra postazione. Le modifiche non sono state memorizzate.")}));
    EXPECT_TRUE(seenFromAnotherSeat(QStringLiteral("select ID from RIVISTE")).isEmpty());
    EXPECT_TRUE(editor->isModified());
    EXPECT_NE(desk::common::findChildForm<TFormInsVarRiviste>(), nullptr);
    m_prompter->queueReply(Reply::No); // closing at the end: the change stays unsaved
}

TEST_F(MagazineList, ASaveOverAnotherSeatsChangeAsksFirst)
{
    const int id =
        records([](tests::MagazineRecords &r) { return r.magazine("ABITARE", "b@abitare.it"); });
    auto *editor = desk::common::openChildForm<TFormInsVarRiviste>();
    editor->editMagazine(id);
    QTest::keyClicks(edit(editor, "EditFax"), QStringLiteral("051"));
    writeFromAnotherSeat(QStringLiteral("update RIVISTE set REFERENTE='Altra Seat' where ID=?"),
                         {id});
    // The editors' question about another seat's change: "Annulla" stores nothing.
    m_prompter->queueButton(3);
    editor->ButtonConfermaClick();
    EXPECT_EQ(m_prompter->last().buttonCaptions, QStringLiteral("Ricarica;Sovrascrivi;Annulla"));
    EXPECT_EQ(m_prompter->last().boxIcon, 48); // the warning icon
    EXPECT_EQ(stored(id)["REFERENTE"].toString(), QStringLiteral("Altra Seat"));
    EXPECT_EQ(stored(id)["FAX"].toString(), QString());

    m_prompter->queueButton(2); // "Sovrascrivi"
    editor->ButtonConfermaClick();
    EXPECT_EQ(stored(id)["FAX"].toString(), QStringLiteral("051"));
    EXPECT_EQ(stored(id)["REFERENTE"].toString(), QStringLiteral("Anna Neri"));
}

TEST_F(MagazineList, DeletingAMagazineTakesItsQueueAndTheLastOneDisablesTheButtons)
{
    const auto [first, second] = records([](tests::MagazineRecords &r) {
        const int a = r.magazine("ABITARE", "b@abitare.it");
        const int b = r.magazine("BORGHI", "c@borghi.it");
        const int listing = r.listing(QStringLiteral("BOLOGNA"), QStringLiteral("B1"));
        r.queue(a, listing);
        r.queue(b, listing);
        return std::pair{a, b};
    });
    TFormGestioneRiviste *list = openList();
    EXPECT_TRUE(button(list, "ButtonElimina")->isEnabled());

    m_prompter->queueReply(Reply::No);
    button(list, "ButtonElimina")->click();
    const auto &asked = m_prompter->last();
    EXPECT_EQ(asked.title, QStringLiteral("Eliminazione Rivista"));
    EXPECT_EQ(asked.text,
              QStringLiteral("Conferma l'eliminazione della rivista \"ABITARE\"?\r\rATTENZIONE! "
                             "L'eliminazione è IRREVERSIBILE e comporta l'eliminazione di tutte "
                             "le informazioni collegate alla Rivista!"));
    EXPECT_EQ(asked.icon, MessageIcon::Warning);
    EXPECT_EQ(asked.defaultReply, Reply::No);
    EXPECT_EQ(names(list).size(), 2);

    m_prompter->queueReply(Reply::Yes);
    button(list, "ButtonElimina")->click();
    EXPECT_EQ(names(list), (QStringList{"BORGHI"}));
    const auto queue = seenFromAnotherSeat(QStringLiteral("select ID_RIVISTA from INVII_RIVISTA"));
    ASSERT_EQ(queue.size(), 1);
    EXPECT_EQ(queue[0]["ID_RIVISTA"].toInt(), second);
    EXPECT_TRUE(seenFromAnotherSeat(QStringLiteral("select ID from RIVISTE where ID=?"), {first})
                    .isEmpty());

    m_prompter->queueReply(Reply::Yes);
    button(list, "ButtonElimina")->click();
    EXPECT_TRUE(names(list).isEmpty());
    EXPECT_FALSE(button(list, "ButtonElimina")->isEnabled());
    EXPECT_FALSE(button(list, "ButtonModifica")->isEnabled());
    EXPECT_TRUE(seenFromAnotherSeat(QStringLiteral("select ID from INVII_RIVISTA")).isEmpty());
}

TEST_F(MagazineList, EscapeClosesTheList)
{
    TFormGestioneRiviste *list = openList();
    EXPECT_FALSE(button(list, "ButtonModifica")->isEnabled());
    QTest::keyClick(list, Qt::Key_Escape);
    tests::TestMainWindowServices::processDeletions();
    EXPECT_EQ(desk::common::findChildForm<TFormGestioneRiviste>(), nullptr);
}

} // namespace
