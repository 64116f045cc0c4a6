/*
 * Tests SearchGrid and its helpers over a three-row QStandardItemModel placed behind a
 * QSortFilterProxyModel. The fixture installs a sorter callback that turns the grid's sort
 * requests into proxy sorts, logs each field, and refuses NOTE. Tests click header titles and read
 * the style option the title row would paint for a section. They save and restore grid state
 * through FormStorage, with settings pointed at a temporary folder. They also cover the
 * double-click default action, the column chooser, RecordNavigator, and FilterControls' delete key
 * and focus colour.
 */
#include "desk/searches/SearchGrid.h"
#include "desk/searches/FilterControls.h"
#include "desk/searches/RecordNavigator.h"
#include "desk/searches/SearchGridHeader.h"

#include "desk/common/ChildForm.h"
#include "desk/common/ColumnChooserDialog.h"
#include "desk/common/FormStorage.h"
#include "tests/desk/common/ModalDriver.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyleOptionHeader>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using desk::common::MessageIcon;
using desk::searches::SearchGrid;
using desk::searches::SearchGridHeader;
using desk::searches::SortState;

// Three columns; NOTE stands for a memo column the rows refuse to be sorted on.
class Rows {
public:
    // Column 1 holds each price as an int, so the proxy compares 100, 200 and 300 as numbers, not
    // text.
    Rows()
    {
        const QList<QStringList> rows = {
            {"Rossi", "300", "b"}, {"bianchi", "100", "c"}, {"Verdi", "200", "a"}};
        for (const QStringList &row : rows) {
            QList<QStandardItem *> items;
            for (const QString &value : row)
                items << new QStandardItem(value);
            items[1]->setData(row[1].toInt(), Qt::EditRole);
            model.appendRow(items);
        }
        model.setHorizontalHeaderLabels({"Cliente", "Prezzo", "Note"});
        proxy.setSourceModel(&model);
        // Sorting ignores case, so "bianchi" comes before "Rossi".
        proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    }
    // The text of column c in the proxy's current row order.
    QStringList column(int c) const
    {
        QStringList values;
        for (int r = 0; r < proxy.rowCount(); ++r)
            values << proxy.index(r, c).data().toString();
        return values;
    }

    QStandardItemModel model;
    QSortFilterProxyModel proxy;
};

// A child form with a fixed name and title. A refused sort's message must carry this title.
class Form : public desk::common::ChildForm {
public:
    Form() : ChildForm(QStringLiteral("FormProva")) { setWindowTitle("Elenco di prova"); }
};

class SearchGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings are written under the temporary folder, so saved grid state stays inside the
        // test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        grid = new SearchGrid(QStringLiteral("DBGridProva"), &form);
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(grid);
        grid->setModel(&rows.proxy);
        // Field names map to columns in order, and each field gets its own width.
        grid->setFields({"CLIENTE", "PREZZO", "NOTE"},
                        {{"CLIENTE", 110}, {"PREZZO", 0}, {"NOTE", 0}});
        // Returning false for NOTE is how the sorter refuses a field. Unsorted calls sort(-1),
        // which puts the proxy back in the model's load order.
        grid->setSorter([this](const QString &field, SortState state) {
            sorterCalls << field;
            if (field == "NOTE")
                return false;
            const int column = grid->columnOfField(field);
            if (state == SortState::Unsorted)
                rows.proxy.sort(-1);
            else
                rows.proxy.sort(column, state == SortState::Ascending ? Qt::AscendingOrder
                                                                      : Qt::DescendingOrder);
            return true;
        });
        form.resize(500, 300);
        form.show();
    }
    void clickTitle(int column)
    {
        QHeaderView *header = grid->horizontalHeader();
        // Clicks the middle of the section, using viewport coordinates.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    QStyleOptionHeader titleLook(int column)
    {
        // What the title row paints for a section. The protected member is reached through a
        // pointer to it named in a derived class, called on the header itself: casting the
        // header to a class it is not would be undefined.
        struct Peek : SearchGridHeader {
            using SearchGridHeader::initStyleOptionForIndex;
        };
        QStyleOptionHeader option;
        SearchGridHeader *header = grid->titleRow();
        option.initFrom(header);
        (header->*(&Peek::initStyleOptionForIndex))(&option, column);
        return option;
    }

    // As a user's double click comes: the press that makes the cell the pressed one first.
    void doubleClick(const QPoint &at)
    {
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    tests::TempDir folder;
    tests::ScriptedPrompter prompter;
    Rows rows;
    Form form;
    SearchGrid *grid = nullptr;
    QStringList sorterCalls;
};

// The first click sorts up, ignoring case, and paints SortDown on the sorted colour. The second
// click sorts down and paints SortUp. The third goes back to Rossi, bianchi, Verdi with no marker
// and the fixed colour.
TEST_F(SearchGridTest, ThreeTitleClicksSortUpDownAndBackToLoadOrderWithTheMarker)
{
    clickTitle(0);
    EXPECT_EQ(rows.column(0), (QStringList{"bianchi", "Rossi", "Verdi"})) << "case aside";
    EXPECT_EQ(titleLook(0).sortIndicator, QStyleOptionHeader::SortDown);
    EXPECT_EQ(titleLook(0).palette.color(QPalette::Button), SearchGridHeader::sortedColour());
    EXPECT_EQ(titleLook(1).sortIndicator, QStyleOptionHeader::None);
    EXPECT_EQ(titleLook(1).palette.color(QPalette::Button), SearchGridHeader::fixedColour());
    clickTitle(0);
    EXPECT_EQ(rows.column(0), (QStringList{"Verdi", "Rossi", "bianchi"}));
    EXPECT_EQ(titleLook(0).sortIndicator, QStyleOptionHeader::SortUp);
    clickTitle(0);
    EXPECT_EQ(rows.column(0), (QStringList{"Rossi", "bianchi", "Verdi"})) << "load order";
    EXPECT_EQ(titleLook(0).sortIndicator, QStyleOptionHeader::None);
    EXPECT_EQ(titleLook(0).palette.color(QPalette::Button), SearchGridHeader::fixedColour());
}

TEST_F(SearchGridTest, AClickOnAnotherTitleWhileDescendingSortsItDescending)
{
    // Two clicks leave CLIENTE descending. The click on PREZZO then keeps the descending direction
    // instead of starting ascending.
    clickTitle(0);
    clickTitle(0);
    clickTitle(1);
    EXPECT_EQ(grid->sortCycle().sortedField(), "PREZZO");
    EXPECT_EQ(grid->sortCycle().state(), SortState::Descending);
    EXPECT_EQ(rows.column(1), (QStringList{"300", "200", "100"}));
}

TEST_F(SearchGridTest, ReapplyingWithNoColumnNeverTurnsTheDirection)
{
    // PREZZO is left descending. Each titleClick without a column reapplies that sort, so the
    // sorter gets PREZZO twice and the direction never turns.
    clickTitle(1);
    clickTitle(1);
    sorterCalls.clear();
    grid->titleClick();
    grid->titleClick();
    EXPECT_EQ(grid->sortCycle().state(), SortState::Descending);
    EXPECT_EQ(sorterCalls, (QStringList{"PREZZO", "PREZZO"}));
}

TEST_F(SearchGridTest, AMemoColumnRefusesToSortWithTheMessageAndKeepsTheOrder)
{
    // PREZZO is sorted first. The refused click on NOTE shows the error titled with the form's
    // caption and leaves the rows in place, but afterwards no field counts as sorted and no title
    // is marked.
    clickTitle(1);
    const QStringList before = rows.column(1);
    clickTitle(2);
    ASSERT_FALSE(prompter.prompts().empty());
    EXPECT_EQ(prompter.last().text, "L'ordinamento su questo campo non è possibile");
    EXPECT_EQ(prompter.last().title, "Elenco di prova");
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    EXPECT_EQ(rows.column(1), before);
    EXPECT_TRUE(grid->sortCycle().sortedField().isEmpty());
    EXPECT_EQ(titleLook(2).sortIndicator, QStyleOptionHeader::None);
    EXPECT_EQ(titleLook(1).sortIndicator, QStyleOptionHeader::None);
}

TEST_F(SearchGridTest, TheSortAndTheColumnsComeBackFromTheFormStorage)
{
    // PREZZO descending, CLIENTE widened to 150, and NOTE moved to the first visual place. A fresh
    // grid over its own rows must restore all three from the same storage.
    clickTitle(1);
    clickTitle(1);
    grid->horizontalHeader()->resizeSection(0, 150);
    grid->horizontalHeader()->moveSection(2, 0); // NOTE first
    const desk::common::FormStorage storage(QStringLiteral("FormProva"));
    grid->saveState(storage);

    Rows other;
    SearchGrid again(QStringLiteral("DBGridProva"));
    again.setModel(&other.proxy);
    again.setFields({"CLIENTE", "PREZZO", "NOTE"}, {{"CLIENTE", 110}, {"PREZZO", 0}, {"NOTE", 0}});
    again.restoreState(storage);
    EXPECT_EQ(again.sortCycle().sortedField(), "PREZZO");
    EXPECT_EQ(again.sortCycle().state(), SortState::Descending);
    EXPECT_EQ(again.horizontalHeader()->sectionSize(0), 150);
    // Visual position 0 must show logical column 2, NOTE.
    EXPECT_EQ(again.horizontalHeader()->logicalIndex(0), 2);
}

TEST_F(SearchGridTest, ADoubleClickRunsTheEnabledDefaultItem)
{
    // A double click on row 1 runs the menu's default action only while it is enabled. Changing
    // the default changes which action runs.
    QMenu menu;
    QAction *first = menu.addAction("Mostra Incroci");
    QAction *open = menu.addAction("Vai All'Annuncio");
    menu.setDefaultAction(open);
    grid->setPopupMenu(&menu);
    int opened = 0;
    int other = 0;
    QObject::connect(open, &QAction::triggered, [&] { ++opened; });
    QObject::connect(first, &QAction::triggered, [&] { ++other; });
    const QRect cell = grid->visualRect(rows.proxy.index(1, 0));
    doubleClick(cell.center());
    EXPECT_EQ(opened, 1);
    open->setEnabled(false);
    doubleClick(cell.center());
    EXPECT_EQ(opened, 1) << "a disabled item does not run";
    menu.setDefaultAction(first);
    doubleClick(cell.center());
    EXPECT_EQ(other, 1) << "whichever item is the default";
}

TEST_F(SearchGridTest, TheTopLeftCellOpensTheColumnChooserOverTheShownColumns)
{
    // The corner cell is the grid's first QAbstractButton child.
    auto *corner = grid->findChild<QAbstractButton *>();
    ASSERT_NE(corner, nullptr);
    QStringList offered;
    // Runs when the chooser opens modally. It records the offered titles, unchecks Prezzo and
    // confirms, so only CLIENTE and NOTE remain shown.
    tests::onNextModal([&](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Scelta Colonne");
        auto *list = dialog->findChild<QListWidget *>();
        for (int i = 0; i < list->count(); ++i)
            offered << list->item(i)->text();
        list->item(1)->setCheckState(Qt::Unchecked);
        for (auto *b : dialog->findChildren<QPushButton *>())
            if (b->text() == "&Conferma")
                b->click();
    });
    corner->click();
    EXPECT_EQ(offered, (QStringList{"Cliente", "Prezzo", "Note"}));
    EXPECT_EQ(grid->visibleFields(), (QStringList{"CLIENTE", "NOTE"}));
}

TEST_F(SearchGridTest, TheNavigatorFollowsAndMovesTheCurrentRow)
{
    // recordNumber counts from 1 and is 0 while no row is current. last() gives 3 and moves the
    // grid to row 2.
    desk::searches::RecordNavigator navigator(grid);
    EXPECT_EQ(navigator.recordCount(), 3);
    EXPECT_EQ(navigator.recordNumber(), 0);
    navigator.last();
    EXPECT_EQ(navigator.recordNumber(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    navigator.prior();
    EXPECT_EQ(navigator.recordNumber(), 2);
    auto *next = navigator.findChild<QAbstractButton *>("NavigatorNext");
    ASSERT_NE(next, nullptr);
    next->click();
    EXPECT_EQ(navigator.recordNumber(), 3);
    EXPECT_FALSE(next->isEnabled()) << "on the last row";
    // Filtering the proxy down to Rossi must update the count to 1, both in recordCount and in the
    // label.
    rows.proxy.setFilterFixedString("Rossi");
    EXPECT_EQ(navigator.recordCount(), 1);
    EXPECT_EQ(navigator.findChild<QLabel *>("NavigatorCount")->text(), "1");
}

TEST_F(SearchGridTest, TheDeleteKeyEmptiesAListAndAsksForTheFilter)
{
    // Delete on a plain list clears its selection. On an editable combo it clears the whole text.
    // Each clear runs its own callback once.
    desk::searches::FilterControls controls(&form);
    auto *list = new QComboBox(&form);
    list->addItems({"ABANO TERME", "D'ARCO"});
    list->setCurrentIndex(1);
    auto *typed = new QComboBox(&form);
    typed->setEditable(true);
    typed->setEditText("VIA ROMA");
    int asked = 0;
    controls.clearOnDelete(list, [&] { ++asked; });
    controls.clearOnDelete(typed, [&] { ++asked; });
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->currentIndex(), -1);
    QTest::keyClick(typed->lineEdit(), Qt::Key_Delete);
    EXPECT_TRUE(typed->currentText().isEmpty()) << "the whole text, not one character";
    EXPECT_EQ(asked, 2);
}

TEST_F(SearchGridTest, AFilterControlShowsTheFocusColourWhileItHasTheFocus)
{
    desk::searches::FilterControls controls(&form);
    auto *edit = new QLineEdit(&form);
    auto *other = new QLineEdit(&form);
    form.layout()->addWidget(edit);
    form.layout()->addWidget(other);
    controls.addFocusColour(edit);
    const QColor normal = edit->palette().color(QPalette::Base);
    form.activateWindow();
    // The focus colour follows real focus, which needs an active window.
    if (!QTest::qWaitForWindowActive(&form))
        GTEST_SKIP() << "the platform does not activate windows";
    edit->setFocus();
    // Waits until the palette changes, since the colour may be applied only after events are
    // processed.
    tests::runUntil([&] {
        return edit->palette().color(QPalette::Base) ==
               desk::searches::FilterControls::focusColour();
    });
    EXPECT_EQ(edit->palette().color(QPalette::Base), desk::searches::FilterControls::focusColour());
    other->setFocus();
    tests::runUntil([&] { return edit->palette().color(QPalette::Base) == normal; });
    EXPECT_EQ(edit->palette().color(QPalette::Base), normal);
}

} // namespace
