/*
 * Checks FormStorage, which keeps a form's window placement, grid sort and grid column order and
 * width in a QSettings store. Keys sit under a group named after the form, such as "Form/NormPos",
 * "Form/Grid.SortedField" and "Form/Grid.FIELD". Each test opens a tests::ProgramFolder before
 * touching the store, and settings() reads the same store directly to check what was written.
 * Damaged stored values must leave the widget as designed. The settings file must also end up with
 * mode 0600 whatever the umask.
 */
#include "desk/common/FormStorage.h"
#include "tests/desk/shell/ProgramFolder.h"

#include <QFile>
#include <QHeaderView>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "tests/desk/shell/TestPrinters.h"
#include "tests/support/TempDir.h"
#include "tests/support/UmaskScope.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using desk::common::FormStorage;
using desk::common::SortMarker;

namespace {

using tests::operator<<;

// This must name the same store FormStorage writes to, or the key checks below would read nothing.
QSettings settings()
{
    return QSettings(QStringLiteral("Farnetto"), QStringLiteral("Zelk"));
}

TEST(FormStorage, KeepsPlacementAndStateOfATopLevelWindow)
{
    tests::ProgramFolder folder;
    const FormStorage storage(QStringLiteral("FormRicercaAnnunci"));
    {
        QWidget window;
        window.setGeometry(50, 60, 400, 300);
        window.show();
        // The normal geometry is set before maximising, so the saved rectangle is the normal one
        // and ShowCmd records the maximised state.
        window.showMaximized();
        storage.savePlacement(window, true);
    }
    EXPECT_EQ(settings().value(QStringLiteral("FormRicercaAnnunci/ShowCmd")).toInt(),
              FormStorage::ShowMaximised);

    // A fresh widget is used, so its geometry can only come from the stored values.
    QWidget restored;
    EXPECT_TRUE(storage.restorePlacement(restored));
    EXPECT_EQ(restored.geometry(), QRect(50, 60, 400, 300)) << "the normal rectangle";
    EXPECT_EQ(storage.storedState(), Qt::WindowMaximized);
}

class DamagedPlacement : public ::testing::TestWithParam<const char *> {};

// Each parameter is a NormPos value that restorePlacement must refuse: the wrong field count,
// non-numbers, or values at the int limits. It must return false and leave the geometry untouched.
TEST_P(DamagedPlacement, IsIgnored)
{
    tests::ProgramFolder folder;
    settings().setValue(QStringLiteral("FormAiuto/NormPos"), QString::fromUtf8(GetParam()));
    QWidget window;
    window.setGeometry(1, 2, 300, 200);
    EXPECT_FALSE(FormStorage(QStringLiteral("FormAiuto")).restorePlacement(window));
    EXPECT_EQ(window.geometry(), QRect(1, 2, 300, 200));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedPlacement,
                         ::testing::Values("", "10,20,30", "a,b,c,d", "10,20,5,5",
                                           "0,0,2147483647,100", "-2147483648,0,100,100",
                                           "1,2,3,4,5"));

// Regression: the settings file, which holds the remembered portal password, was created
// readable by every local user.
TEST(FormStorage, TheSettingsFileIsItsUsersOnlyUnderUmask022)
{
    tests::ProgramFolder folder;
    // Under umask 022 a new file would come out 0644, so a 0600 result shows the mode is set
    // explicitly.
    const tests::UmaskScope umask(022);
    const QString path = settings().fileName();
    const auto modeOf = [&path] { return tests::modeOf(path); };
    FormStorage::openSettings()->setValue(QStringLiteral("FormPubblicazioneAnnunci/Password"),
                                          QStringLiteral("cifrata"));
    // std::oct makes a failure print the mode in octal, e.g. 644.
    EXPECT_EQ(modeOf(), 0600u) << std::oct << modeOf();

    // Widened meanwhile (a copy from a backup, say): the next write narrows it again.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    // A write of an unrelated key must narrow a widened file again, and must keep the password key
    // already there.
    FormStorage::openSettings()->setValue(QStringLiteral("FormAiuto/NormPos"),
                                          QStringLiteral("1,2,3,4"));
    EXPECT_EQ(modeOf(), 0600u) << std::oct << modeOf();
    EXPECT_EQ(settings().value(QStringLiteral("FormPubblicazioneAnnunci/Password")).toString(),
              QStringLiteral("cifrata"));

    // At the start of the program, before anything is written.
    ASSERT_TRUE(QFile::remove(path));
    // keepSettingsPrivate runs with no file present, and the test expects a 0600 file at the path
    // afterwards.
    FormStorage::keepSettingsPrivate();
    EXPECT_EQ(modeOf(), 0600u);
}

TEST(FormStorage, KeepsTheGridSort)
{
    tests::ProgramFolder folder;
    const FormStorage storage(QStringLiteral("FormRicercaClienti"));
    // A grid with nothing stored reports no sort marker.
    EXPECT_EQ(storage.sortMarker(QStringLiteral("DBGridClienti")), SortMarker::None);
    storage.saveGridSort(QStringLiteral("DBGridClienti"), QStringLiteral("CITTA"),
                         SortMarker::Down);
    EXPECT_EQ(storage.sortedField(QStringLiteral("DBGridClienti")), QStringLiteral("CITTA"));
    EXPECT_EQ(storage.sortMarker(QStringLiteral("DBGridClienti")), SortMarker::Down);
    EXPECT_EQ(settings().value(QStringLiteral("FormRicercaClienti/DBGridClienti.SortedField")),
              QStringLiteral("CITTA"));
}

TEST(FormStorage, KeepsTheOrderAndWidthOfTheGridsColumns)
{
    tests::ProgramFolder folder;
    const QStringList fields{QStringLiteral("DESCR"), QStringLiteral("TELEFONO1"),
                             QStringLiteral("EMAIL"), QStringLiteral("CITTA")};
    const FormStorage storage(QStringLiteral("FormRicercaClienti"));
    QStandardItemModel model(3, 4);
    {
        QTableView grid;
        grid.setModel(&model);
        QHeaderView *header = grid.horizontalHeader();
        // This moves logical column 3 (CITTA) to visual 0, which shifts DESCR (logical 0) to
        // visual 1. The hidden TELEFONO1 is saved as well.
        header->moveSection(3, 0); // CITTA first
        header->resizeSection(0, 210);
        header->resizeSection(2, 77);
        header->hideSection(1);
        storage.saveColumns(QStringLiteral("DBGridClienti"), *header, fields);
    }
    // Each field's value is "visual position,width". CITTA sits at 0 with the default width, and
    // DESCR at 1 with 210.
    EXPECT_EQ(settings().value(QStringLiteral("FormRicercaClienti/DBGridClienti.CITTA")),
              QStringLiteral("0,%1").arg(QTableView().horizontalHeader()->defaultSectionSize()));
    EXPECT_EQ(settings().value(QStringLiteral("FormRicercaClienti/DBGridClienti.DESCR")),
              QStringLiteral("1,210"));

    QTableView grid;
    grid.setModel(&model);
    QHeaderView *header = grid.horizontalHeader();
    // The new view starts in model order. Restoring must put logical 3 first and logical 0 second,
    // and bring back the saved widths.
    storage.restoreColumns(QStringLiteral("DBGridClienti"), *header, fields);
    EXPECT_EQ(header->logicalIndex(0), 3);
    EXPECT_EQ(header->logicalIndex(1), 0);
    EXPECT_EQ(header->sectionSize(0), 210);
    EXPECT_EQ(header->sectionSize(2), 77);
}

TEST(FormStorage, DamagedColumnValuesLeaveTheDesign)
{
    tests::ProgramFolder folder;
    auto s = settings();
    // "tre,cento" is not numeric, and "99,-4" has a position past the two columns and a negative
    // width, so both must be ignored.
    s.setValue(QStringLiteral("FormX/Grid.A"), QStringLiteral("tre,cento"));
    s.setValue(QStringLiteral("FormX/Grid.B"), QStringLiteral("99,-4"));
    s.sync();
    QStandardItemModel model(1, 2);
    QTableView grid;
    grid.setModel(&model);
    const int width = grid.horizontalHeader()->sectionSize(0);
    FormStorage(QStringLiteral("FormX"))
        .restoreColumns(QStringLiteral("Grid"), *grid.horizontalHeader(),
                        {QStringLiteral("A"), QStringLiteral("B")});
    // Neither column moved, and both kept the designed default width.
    EXPECT_EQ(grid.horizontalHeader()->logicalIndex(0), 0);
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(0), width);
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), width);
}

} // namespace
