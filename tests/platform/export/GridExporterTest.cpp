/*
 * Tests the grid exporters by writing a GridSnapshot in each format into a temporary folder and
 * reading the file back through the Python reader, so each result is judged by what a standard
 * reader sees. A parameterised test covers escaping and the declared charset in all four formats.
 * Narrower tests cover the HTML title, characters XML cannot carry, typed workbook cells,
 * formula-like texts, sheet names, an export that fails midway, an unwritable path, and how
 * GridSnapshot picks and formats columns from a model.
 */
#include "platform/export/GridExporter.h"
#include "platform/export/ExcelExporter.h"
#include "platform/export/ExportError.h"
#include "platform/export/GridSnapshot.h"
#include "tests/platform/export/ExportReader.h"
#include "tests/platform/export/SampleGrid.h"
#include "tests/support/TempDir.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

using platform::gridexport::ExcelExporter;
using platform::gridexport::ExportError;
using platform::gridexport::ExportFormat;
using platform::gridexport::GridExporter;
using platform::gridexport::GridSnapshot;

// Takes all four sample columns in model order, so the rows read back must equal sampleTable() one
// to one.
GridSnapshot sampleSnapshot()
{
    auto model = tests::sampleModel();
    return GridSnapshot::fromModel(*model, {0, 1, 2, 3});
}

// An unopenable file gives an empty array, which equals only empty expected content.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One format, the reader kind that reads it, the file name it is written to, and the lowercase
// charset the reader must report.
struct FormatCase {
    ExportFormat format;
    const char *kind;
    const char *fileName;
    const char *charset;
};

// Prints a case by its reader kind in failure messages.
void PrintTo(const FormatCase &c, std::ostream *out)
{
    *out << c.kind;
}

class ExportRoundTrip : public testing::TestWithParam<FormatCase> {};

// Every format gives back, through a standard reader, exactly the texts of the grid: markup,
// quotes, separators and line breaks in cells are escaped, not taken as structure, and the
// file declares the encoding it is written in.
TEST_P(ExportRoundTrip, ReadsBackTheGridTextsWithTheDeclaredCharset)
{
    const FormatCase &c = GetParam();
    tests::TempDir dir;
    const QString path = dir.file(QString::fromLatin1(c.fileName));
    GridExporter::write(c.format, sampleSnapshot(), QStringLiteral("Zelk - Elenco Annunci"), path);

    const QJsonObject read = tests::readExport(QString::fromLatin1(c.kind), path);
    EXPECT_EQ(tests::exportedRows(read), tests::sampleTable());
    // The reported charset is lowered before comparing. CSV must report utf-8-sig, which is UTF-8
    // preceded by a byte-order mark.
    EXPECT_EQ(read.value("charset").toString().toLower(), QString::fromLatin1(c.charset));
}

// The last argument names each instance after its kind, for example
// AllFormats/ExportRoundTrip.ReadsBackTheGridTextsWithTheDeclaredCharset/csv.
INSTANTIATE_TEST_SUITE_P(
    AllFormats, ExportRoundTrip,
    testing::Values(FormatCase{ExportFormat::Excel, "excel", "elenco.xlsx", "utf-8"},
                    FormatCase{ExportFormat::Html, "html", "elenco.htm", "utf-8"},
                    FormatCase{ExportFormat::Csv, "csv", "elenco.csv", "utf-8-sig"},
                    FormatCase{ExportFormat::Xml, "xml", "elenco.xml", "utf-8"}),
    [](const testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.kind); });

// A typed "<script>" is shown as text: the page holds no script element, and the title is
// escaped like the cells.
TEST(HtmlExport, MarkupInCellsAndTitleStaysText)
{
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("elenco.htm"));
    // The title holds markup and an ampersand, so it must be escaped like the cells.
    GridExporter::write(ExportFormat::Html, sampleSnapshot(),
                        QStringLiteral("Zelk - Elenco <b>Rossi</b> & C."), path);

    const QJsonObject read = tests::readExport(QStringLiteral("html"), path);
    const QJsonArray tags = read.value("tags").toArray();
    // "tags" lists the element names the HTML parser met. A script or b element would mean that
    // cell or title text had become markup.
    EXPECT_FALSE(tags.contains(QJsonValue(QStringLiteral("script"))));
    EXPECT_FALSE(tags.contains(QJsonValue(QStringLiteral("b"))));
    EXPECT_EQ(read.value("title").toString(), QStringLiteral("Zelk - Elenco <b>Rossi</b> & C."));
    // Pins the opening bytes: the html element comes first, with no declaration or blank before
    // it.
    EXPECT_TRUE(contents(path).startsWith("<html><head><title>"));
}

TEST(XmlExport, KeepsCarriageReturnsAndDropsCharactersXmlCannotCarry)
{
    GridSnapshot snapshot;
    snapshot.setCaptions({QStringLiteral("Note")});
    // One cell with CRLF, a lone CR and U+0001, which XML 1.0 cannot carry even escaped. The
    // literal is split so that the hex escape ends at 01 and the 'd' is not read as part of it.
    snapshot.appendRow({{QStringLiteral("a\r\nb\rc\x01"
                                        "d"),
                         {}}});
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("note.xml"));
    GridExporter::write(ExportFormat::Xml, snapshot, QStringLiteral("Zelk - Elenco Note"), path);

    const QJsonObject read = tests::readExport(QStringLiteral("xml"), path);
    EXPECT_EQ(read.value("root").toString(), QStringLiteral("Elenco"));
    EXPECT_EQ(read.value("title").toString(), QStringLiteral("Zelk - Elenco Note"));
    const QList<QStringList> rows = tests::exportedRows(read);
    // The header row plus the single data row.
    ASSERT_EQ(rows.size(), 2);
    // Both kinds of carriage return survive. A raw CR would be turned into LF by a parser's
    // line-end handling, so they must be written escaped. U+0001 is dropped, leaving "cd".
    EXPECT_EQ(rows.at(1), QStringList{QStringLiteral("a\r\nb\rcd")});
}

// Numbers, dates and booleans that the model gives typed stay typed in the workbook; texts
// stay texts even when they look like numbers or formulas.
TEST(ExcelExport, KeepsTypedValuesTyped)
{
    GridSnapshot snapshot;
    snapshot.setCaptions({QStringLiteral("Prezzo"), QStringLiteral("Data"), QStringLiteral("Ora"),
                          QStringLiteral("Codice"), QStringLiteral("Chiave"),
                          QStringLiteral("Formula"), QStringLiteral("Sì/No")});
    // The shown text comes from displayText, as in the grid, and the value keeps its type.
    const auto cell = [](const QVariant &value) {
        return GridSnapshot::Cell{GridSnapshot::displayText(value), value};
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so it must be stored as
    // text to keep every digit.
    snapshot.appendRow({cell(250000.5), cell(QDate(2024, 3, 15)),
                        cell(QDateTime(QDate(2024, 3, 15), QTime(9, 30))),
                        cell(QStringLiteral("00123")), cell(qlonglong(9007199254740993LL)),
                        cell(QStringLiteral("=1+1")), cell(true)});
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("tipi.xlsx"));
    GridExporter::write(ExportFormat::Excel, snapshot, QStringLiteral("Zelk - Elenco Annunci"),
                        path);

    const QJsonObject read = tests::readExport(QStringLiteral("excel"), path);
    EXPECT_EQ(read.value("title").toString(), QStringLiteral("Zelk - Elenco Annunci"));
    EXPECT_TRUE(read.value("bold").toBool());
    const QList<QStringList> rows = tests::exportedRows(read);
    ASSERT_EQ(rows.size(), 2);
    // The reader gives dates as ISO text, so the QDate reads with midnight and the QDateTime with
    // 09:30; true reads as TRUE.
    EXPECT_EQ(
        rows.at(1),
        (QStringList{"250000.5", "2024-03-15T00:00:00", "2024-03-15T09:30:00", "00123",
                     GridSnapshot::displayText(qlonglong(9007199254740993LL)), "=1+1", "TRUE"}));
    // The Python type of each cell in row 1. Index 2, the date-time, is not checked.
    const QJsonArray types = read.value("types").toArray().at(1).toArray();
    EXPECT_EQ(types.at(0).toString(), QStringLiteral("float"));
    EXPECT_EQ(types.at(1).toString(), QStringLiteral("datetime"));
    // "00123" stays a string, so its leading zeros survive.
    EXPECT_EQ(types.at(3).toString(), QStringLiteral("str"));
    EXPECT_EQ(types.at(4).toString(), QStringLiteral("str"));
    EXPECT_EQ(types.at(5).toString(), QStringLiteral("str"));
    EXPECT_EQ(types.at(6).toString(), QStringLiteral("bool"));
}

// Texts that a spreadsheet would run as formulas (a client name or a description from the
// portal): in a CSV file they used to be live formulas. Typed numbers stay numbers.
TEST(GridExport, FormulaLikeTextsNeverBecomeFormulas)
{
    // Each text starts with =, +, -, @, a tab or a CR, characters a spreadsheet may take as the
    // start of a formula.
    const QStringList hostile{QStringLiteral("=HYPERLINK(\"http://x.invalid\";\"clic\")"),
                              QStringLiteral("+39 333 1234567"),
                              QStringLiteral("-2+3"),
                              QStringLiteral("@SUM(A1:A9)"),
                              QStringLiteral("\tcella"),
                              QStringLiteral("\r=1+1")};
    GridSnapshot snapshot;
    QStringList captions;
    for (qsizetype i = 0; i < hostile.size(); ++i)
        captions << QStringLiteral("C%1").arg(i);
    // Captions C0 to C5 for the texts, then an integer, a decimal and a plain name.
    captions << QStringLiteral("Intero") << QStringLiteral("Decimale") << QStringLiteral("Nome");
    snapshot.setCaptions(captions);
    GridSnapshot::Row row;
    for (const QString &text : hostile)
        row.push_back({text, text});
    // The typed numbers are negative, so they also begin with '-', yet they must still be written
    // as numbers.
    row.push_back({QStringLiteral("-5"), QVariant(-5)});
    row.push_back({GridSnapshot::displayText(-2.5), QVariant(-2.5)});
    row.push_back({QStringLiteral("Rossi"), QStringLiteral("Rossi")});
    snapshot.appendRow(std::move(row));
    tests::TempDir dir;

    const QString csvPath = dir.file(QStringLiteral("elenco.csv"));
    GridExporter::write(ExportFormat::Csv, snapshot, QStringLiteral("Elenco"), csvPath);
    QStringList expectedCsv;
    for (const QString &text : hostile)
        expectedCsv << QLatin1Char('\'') + text;
    expectedCsv << QStringLiteral("-5") << GridSnapshot::displayText(-2.5)
                << QStringLiteral("Rossi");
    EXPECT_EQ(tests::exportedRows(tests::readExport(QStringLiteral("csv"), csvPath)).value(1),
              expectedCsv);

    const QStringList shown = QStringList(hostile)
                              << QStringLiteral("-5") << GridSnapshot::displayText(-2.5)
                              << QStringLiteral("Rossi");
    const QString xlsxPath = dir.file(QStringLiteral("elenco.xlsx"));
    GridExporter::write(ExportFormat::Excel, snapshot, QStringLiteral("Elenco"), xlsxPath);
    const QJsonObject workbook = tests::readExport(QStringLiteral("excel"), xlsxPath);
    QStringList cells = tests::exportedRows(workbook).value(1);
    // The reader gives a CR inside a workbook string as _x000D_; turning it back lets the cells be
    // compared with the original texts.
    cells.replaceInStrings(QStringLiteral("_x000D_"), QStringLiteral("\r")); // the reader's CR
    // In the workbook the texts stay exactly as typed, since they are stored as string cells.
    EXPECT_EQ(cells.mid(0, hostile.size()), hostile);
    EXPECT_EQ(cells.value(hostile.size()), QStringLiteral("-5"));
    // The stored cell type from the sheet: "s" for a string, "n" for a number.
    const QJsonArray kinds = workbook.value("cell_kinds").toArray().at(1).toArray();
    for (qsizetype i = 0; i < hostile.size(); ++i)
        EXPECT_EQ(kinds.at(i).toString(), QStringLiteral("s")) << hostile.at(i).toStdString();
    EXPECT_EQ(kinds.at(hostile.size()).toString(), QStringLiteral("n"));

    const QString htmlPath = dir.file(QStringLiteral("elenco.htm"));
    GridExporter::write(ExportFormat::Html, snapshot, QStringLiteral("Elenco"), htmlPath);
    const QJsonObject page = tests::readExport(QStringLiteral("html"), htmlPath);
    QStringList shownInPage = shown; // a line break in a cell is a <br> there
    // Each CR, lone or leading, is expected back as the LF the reader gives for a <br>.
    shownInPage.replaceInStrings(QStringLiteral("\r"), QStringLiteral("\n"));
    EXPECT_EQ(tests::exportedRows(page).value(1), shownInPage);
    // No "a" element, so the HYPERLINK text did not become a link.
    EXPECT_FALSE(page.value("tags").toArray().contains(QJsonValue(QStringLiteral("a"))));
}

TEST(ExcelExport, SheetNameFromTitle)
{
    const struct {
        const char *title;
        const char *sheet;
    } cases[] = {
        {"Zelk - Elenco Ricerca SQL", "Zelk - Elenco Ricerca SQL"},
        {"Elenco [1/2]: *?\\", "Elenco 12"},
        {"'Elenco'", "Elenco"},
        {"Zelk - Elenco Appuntamenti della settimana", "Zelk - Elenco Appuntamenti dell"},
        {"", "Foglio1"},
        {"[]", "Foglio1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ExcelExporter::sheetName(QString::fromUtf8(c.title)), QString::fromUtf8(c.sheet))
            << c.title;
    }
}

// A failed export must not destroy the file the user chose to replace.
TEST(GridExport, FailedExportLeavesTheExistingFileWhole)
{
    tests::TempDir dir;
    for (ExportFormat format :
         {ExportFormat::Excel, ExportFormat::Html, ExportFormat::Csv, ExportFormat::Xml}) {
        // The name has no extension and is the same for every format, so each pass has an existing
        // file to replace.
        const QString path = dir.file(QStringLiteral("elenco"));
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("export precedente");
        }
        // The callback counts its calls and throws on the second, so the export fails after it has
        // begun.
        int rows = 0;
        EXPECT_THROW(GridExporter::write(format, sampleSnapshot(), QStringLiteral("Elenco"), path,
                                         [&rows] {
                                             if (++rows == 2)
                                                 throw ExportError(QStringLiteral("interrotto"));
                                         }),
                     ExportError);
        // The earlier content is intact after the failure.
        EXPECT_EQ(contents(path), QByteArray("export precedente"));
        // Only the target remains, hidden files included, so no partial file is left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("elenco")});
    }
}

TEST(GridExport, UnwritableTargetGivesAnItalianError)
{
    tests::TempDir dir;
    // The folder "manca" is never created, so the file cannot be opened for writing.
    const QString path = dir.file(QStringLiteral("manca/elenco.csv"));
    try {
        GridExporter::write(ExportFormat::Csv, sampleSnapshot(), QString(), path);
        FAIL() << "no error";
    } catch (const ExportError &e) {
        const QString expected = QStringLiteral("Impossibile scrivere il file «%1»").arg(path);
        // Only the start is compared, because the message may go on with the system's reason.
        EXPECT_TRUE(e.message().startsWith(expected)) << qPrintable(e.message());
    }
}

// The snapshot takes the columns it is given, in that order (the visible ones in their visual
// order), and formats typed values in the default locale the way the grid does.
TEST(GridSnapshot, TakesTheGivenColumnsInOrderWithDisplayTexts)
{
    // Display texts are formatted when fromModel runs, so the Italian locale must be the default
    // at that moment. It is set back to C right after.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels({"ID", "Prezzo", "Data"});
    model.setData(model.index(0, 0), 7);
    model.setData(model.index(0, 1), 1234567.5);
    model.setData(model.index(0, 2), QDate(2024, 3, 15));

    // Column 2 comes first, then column 1. Columns 9 and -1 lie outside the three columns and are
    // skipped, so two captions remain.
    const GridSnapshot snapshot = GridSnapshot::fromModel(model, {2, 1, 9, -1});
    QLocale::setDefault(QLocale::c());

    EXPECT_EQ(snapshot.captions(), (QStringList{"Data", "Prezzo"}));
    ASSERT_EQ(snapshot.rowCount(), 1);
    const GridSnapshot::Row &row = snapshot.rows().front();
    // An Italian short date gives day/month/two-digit year; 1234567.5 gets dots between thousands
    // and a decimal comma.
    EXPECT_EQ(row.at(0).text, QStringLiteral("15/03/24"));
    EXPECT_EQ(row.at(0).value, QVariant(QDate(2024, 3, 15)));
    EXPECT_EQ(row.at(1).text, QStringLiteral("1.234.567,5"));
    EXPECT_EQ(row.at(1).value, QVariant(1234567.5));
}

} // namespace
