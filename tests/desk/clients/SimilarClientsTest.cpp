/*
 * Tests the similar-clients search in two layers. SimilarClientFilter decides by itself whether a
 * stored record looks like the typed name, phone or e-mail. TFormMostraClientiSimili, opened as a
 * child form over the fixture's three clients, lists the matches, hands the chosen row to a
 * SimilarClientReceiver, and keeps its sort and column choice. The tests drive the grid by keys,
 * header clicks and the corner button. They check whether the form was deleted through a QPointer
 * after processing deferred deletions.
 */
#include "desk/clients/SimilarClientFilter.h"
#include "desk/clients/SimilarClientReceiver.h"
#include "desk/clients/SimilarClientsModel.h"
#include "desk/clients/TFormMostraClientiSimili.h"
#include "desk/common/OpenChildForm.h"
#include "tests/desk/clients/ClientFixture.h"
#include "tests/desk/common/ModalDriver.h"

#include <QAbstractButton>
#include <QListWidget>

#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>
#include <vector>

namespace {

using desk::clients::ClientRecord;
using desk::clients::SimilarClientFilter;
using desk::clients::SimilarClientReceiver;
using desk::clients::SimilarClientsModel;
using desk::clients::TFormMostraClientiSimili;

// Sets only the description, phones 1 and 3 and the e-mail; every other field keeps ClientRecord's
// default.
ClientRecord client(const QString &descr, const QString &phone1, const QString &phone3,
                    const QString &email)
{
    ClientRecord c;
    c.descr = descr;
    c.telefono1 = phone1;
    c.telefono3 = phone3;
    c.email = email;
    return c;
}

struct FilterCase {
    const char *name;
    QString typedName, typedPhone, typedEmail;
    bool expected;
};

TEST(SimilarClientFilterTest, WhichClientsLookAlikeTable)
{
    const ClientRecord stored =
        client(QStringLiteral("D'ANGELO NICOLÒ"), QStringLiteral("055-123 456"),
               QStringLiteral("-"), QStringLiteral("Nicolo.DAngelo@Esempio.it"));
    // Any one non-empty part that matches is enough, and all parts empty match nothing. Phones
    // compare as whole digit strings: 055-123 456 and 055 123456 both give 055123456, while +39
    // 055 123456 gives 39055123456. Text parts match case-insensitively as plain substrings, so
    // DANGELO@esempio is found but the underscore is not a wildcard.
    const std::vector<FilterCase> cases = {
        {"all empty", {}, {}, {}, false},
        {"one surname, lower case", QStringLiteral("d'angelo"), {}, {}, true},
        {"accented letter", QStringLiteral("nicolò"), {}, {}, true},
        {"other name", QStringLiteral("ROSSI"), {}, {}, false},
        {"same digits", {}, QStringLiteral("055 123456"), {}, true},
        {"country prefix is another number", {}, QStringLiteral("+39 055 123456"), {}, false},
        {"digitless phone matches nothing", {}, QStringLiteral("-"), {}, false},
        {"e-mail part, any case", {}, {}, QStringLiteral("DANGELO@esempio"), true},
        {"underscore is plain text", {}, {}, QStringLiteral("nicolo_dangelo"), false},
        {"one part enough", QStringLiteral("ROSSI"), {}, QStringLiteral("esempio.it"), true},
    };
    for (const FilterCase &c : cases) {
        EXPECT_EQ(SimilarClientFilter(c.typedName, c.typedPhone, c.typedEmail).matches(stored),
                  c.expected)
            << c.name;
    }
}

// Records every hand-over, so a test can check what the form passed and how many times.
class Receiver : public QObject, public SimilarClientReceiver {
public:
    void similarClientChosen(const QString &descr, const QString &telefono1, const QString &email,
                             int clientId) override
    {
        calls.push_back({descr, telefono1, email, clientId});
    }
    struct Call {
        QString descr, telefono1, email;
        int clientId;
    };
    std::vector<Call> calls;
};

// ROSSI MARIO and VERDI LUCA are plain clients; ROSSI ANNA is an owner with a two-line note, used
// by the colour and note test.
class SimilarClientsTest : public tests::ClientFixture {
protected:
    void SetUp() override
    {
        m_rossiMario = addClient(QStringLiteral("ROSSI MARIO"), QStringLiteral("049 111"),
                                 QStringLiteral("mario@rossi.it"));
        ClientRecord owner = client(QStringLiteral("ROSSI ANNA"), QStringLiteral("049 222"), {},
                                    QStringLiteral("anna@rossi.it"));
        owner.proprietario = true;
        owner.note = QStringLiteral("riga 1\r\nriga 2");
        m_rossiAnna = addClient(owner);
        addClient(QStringLiteral("VERDI LUCA"), QStringLiteral("049 333"),
                  QStringLiteral("luca@verdi.it"));
    }

    TFormMostraClientiSimili *open()
    {
        // Enter and Escape are the form's shortcuts, which work in the active window.
        EXPECT_TRUE(m_services.activate());
        m_form = desk::common::openChildForm<TFormMostraClientiSimili>();
        m_form->setReceiver(&m_receiver);
        return m_form;
    }
    QTableView *grid() { return m_form->findChild<QTableView *>(QStringLiteral("DBGridClienti")); }
    QPushButton *confirmButton()
    {
        return m_form->findChild<QPushButton *>(QStringLiteral("ButtonConferma"));
    }
    QStringList shownNames()
    {
        QStringList names;
        // Reads column 1, the description, for every row in the model's current order.
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            names << grid()->model()->index(row, 1).data().toString();
        return names;
    }
    bool formGone()
    {
        tests::TestMainWindowServices::processDeletions();
        return m_form.isNull();
    }

    Receiver m_receiver;
    QPointer<TFormMostraClientiSimili> m_form;
    int m_rossiMario = 0;
    int m_rossiAnna = 0;
};

TEST_F(SimilarClientsTest, ListsTheLookAlikesAndHandsTheChosenOneOver)
{
    open();
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Clienti Simili"));
    // 'rossi' matches both Rossis by name, and 049-333 matches VERDI LUCA by the digits of his
    // phone, so all three are listed.
    m_form->findSimilarClients(QStringLiteral("rossi"), QStringLiteral("049-333"), {});
    EXPECT_EQ(shownNames(),
              (QStringList{QStringLiteral("ROSSI ANNA"), QStringLiteral("ROSSI MARIO"),
                           QStringLiteral("VERDI LUCA")}));
    ASSERT_TRUE(confirmButton()->isEnabled());
    // Row 1 is ROSSI MARIO. Return confirms the current row: the receiver gets its description,
    // phone 1, e-mail and ID, and then the form closes.
    grid()->setCurrentIndex(grid()->model()->index(1, 1));
    QTest::keyClick(grid(), Qt::Key_Return);
    ASSERT_EQ(m_receiver.calls.size(), 1u);
    EXPECT_EQ(m_receiver.calls[0].descr, QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(m_receiver.calls[0].telefono1, QStringLiteral("049 111"));
    EXPECT_EQ(m_receiver.calls[0].email, QStringLiteral("mario@rossi.it"));
    EXPECT_EQ(m_receiver.calls[0].clientId, m_rossiMario);
    EXPECT_TRUE(formGone());
}

// Regression: "Conferma" on an empty list handed over empty texts and the ID 0, which emptied
// the caller's typed client.
TEST_F(SimilarClientsTest, NothingToConfirmOnAnEmptyList)
{
    open();
    // Three empty texts match nothing, so Conferma is disabled and Return neither hands anything
    // over nor closes the form; Escape still closes it.
    m_form->findSimilarClients({}, {}, {});
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_FALSE(confirmButton()->isEnabled());
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_TRUE(m_receiver.calls.empty());
    ASSERT_FALSE(formGone());
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_TRUE(formGone());
}

TEST_F(SimilarClientsTest, NoHandOverOnceTheCallerHasClosed)
{
    auto receiver = std::make_unique<Receiver>();
    m_form = desk::common::openChildForm<TFormMostraClientiSimili>();
    m_form->setReceiver(receiver.get());
    m_form->findSimilarClients(QStringLiteral("VERDI"), {}, {});
    // The receiver is destroyed before the click; the test expects the click to close the form and
    // leave m_receiver untouched.
    receiver.reset();
    confirmButton()->click();
    EXPECT_TRUE(formGone());
}

TEST_F(SimilarClientsTest, OwnersAreWrittenInBlueExceptTheirNotes)
{
    open();
    m_form->findSimilarClients(QStringLiteral("ROSSI"), {}, {});
    const QAbstractItemModel *model = grid()->model();
    // The NOTE column is looked up by field name, so the test does not depend on column order.
    const int note = int(SimilarClientsModel::fieldNames().indexOf(QStringLiteral("NOTE")));
    // Row 0 is ROSSI ANNA, the owner. Her description is drawn in RGB 18,138,255, while her NOTE
    // cell has no foreground and shows the CR LF joined into one space.
    EXPECT_EQ(model->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(18, 138, 255));
    EXPECT_FALSE(model->index(0, note).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(model->index(0, note).data().toString(), QStringLiteral("riga 1 riga 2"));
    EXPECT_FALSE(model->index(1, 1).data(Qt::ForegroundRole).isValid()); // not an owner
}

TEST_F(SimilarClientsTest, SortByTitleIsKeptForTheNextOpening)
{
    open();
    m_form->findSimilarClients(QStringLiteral("ROSSI"), {}, QStringLiteral("verdi"));
    const int email = int(SimilarClientsModel::fieldNames().indexOf(QStringLiteral("EMAIL")));
    QHeaderView *header = grid()->horizontalHeader();
    // The first click sorts by e-mail ascending and the second descending: mario@ > luca@ > anna@,
    // giving MARIO, LUCA, ANNA.
    emit header->sectionClicked(email);
    EXPECT_EQ(shownNames().first(), QStringLiteral("ROSSI ANNA")); // anna@ < luca@ < mario@
    emit header->sectionClicked(email);
    EXPECT_EQ(shownNames(),
              (QStringList{QStringLiteral("ROSSI MARIO"), QStringLiteral("VERDI LUCA"),
                           QStringLiteral("ROSSI ANNA")}));
    m_form->close();
    ASSERT_TRUE(formGone());

    // Reopened after closing, the form starts with the descending e-mail sort and its header shows
    // it.
    open();
    m_form->findSimilarClients(QStringLiteral("ROSSI"), {}, QStringLiteral("verdi"));
    EXPECT_EQ(shownNames().first(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(grid()->horizontalHeader()->sortIndicatorSection(), email);
    EXPECT_EQ(grid()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(SimilarClientsTest, ColumnChooserKeepsAtLeastOneColumn)
{
    open();
    m_form->findSimilarClients(QStringLiteral("ROSSI"), {}, {});
    auto *corner = grid()->findChild<QAbstractButton *>();
    ASSERT_NE(corner, nullptr);
    // The chooser's item i stands for grid column i + 1, so checking i + 1 == fax unticks FAX
    // alone.
    const int fax = int(SimilarClientsModel::fieldNames().indexOf(QStringLiteral("FAX")));
    // The lambda drives the chooser that corner->click() opens as a modal dialog. The first
    // confirm, with every column unticked, is refused with a prompt and the dialog stays open; the
    // second leaves only FAX hidden.
    tests::onNextModal([&](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Scelta Colonne"));
        auto *list = dialog->findChild<QListWidget *>();
        auto *confirmButton = dialog->findChild<QPushButton *>(QStringLiteral("ButtonConferma"));
        EXPECT_EQ(confirmButton->text(), QStringLiteral("&Conferma"));
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Unchecked);
        confirmButton->click(); // refused: the dialog stays
        EXPECT_EQ(m_prompter.last().text,
                  QStringLiteral("Almeno una Colonna deve essere visibile!"));
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(i + 1 == fax ? Qt::Unchecked : Qt::Checked);
        confirmButton->click();
    });
    corner->click();
    EXPECT_TRUE(grid()->isColumnHidden(fax));
    EXPECT_FALSE(grid()->isColumnHidden(1));
    // The ID column is hidden after the chooser confirms.
    EXPECT_TRUE(grid()->isColumnHidden(SimilarClientsModel::IdColumn));
}

} // namespace
