/*
 * Renders a GridSnapshot as an .xlsx file through libxlsxwriter, which writes to a named file.
 * render therefore creates a temporary file in the scratch folder, lets the library write the
 * workbook there, reads the bytes back and lets the temporary file be removed. writeCell writes
 * booleans, exactly representable numbers, dates and times as typed cells with shared formats.
 * Everything else falls back to the cell's shown text, and library errors become ExportError
 * through check.
 */
#include "platform/export/ExcelExporter.h"

#include "platform/export/ExportError.h"
#include "platform/export/GridSnapshot.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTime>

#include <xlsxwriter.h>

#include <cmath>
#include <memory>

namespace platform::gridexport {

namespace {

// The largest whole numbers a double holds exactly: Excel stores every number as a double.
constexpr qlonglong kExactIntegerLimit = 1LL << 53;

QString libraryMessage(lxw_error error)
{
    return QStringLiteral("Impossibile creare il file Excel: %1.")
        .arg(QString::fromUtf8(lxw_strerror(error)));
}

void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw ExportError(libraryMessage(error));
}

// A workbook that is closed (and so freed) on every path; close() reports the outcome of
// writing the file, the destructor only frees.
class Workbook {
public:
    explicit Workbook(const QByteArray &fileName) : m_book(workbook_new(fileName.constData()))
    {
        if (!m_book)
            throw ExportError(QStringLiteral("Impossibile creare il file Excel."));
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    lxw_workbook *get() const { return m_book; }
    void close()
    {
        lxw_workbook *book = m_book;
        // m_book is cleared before check can throw, so the destructor never closes the same
        // workbook a second time.
        m_book = nullptr;
        check(workbook_close(book));
    }

private:
    lxw_workbook *m_book = nullptr;
};

struct Formats {
    lxw_format *header = nullptr;
    lxw_format *date = nullptr;
    lxw_format *dateTime = nullptr;
    lxw_format *time = nullptr;
};

lxw_format *numberFormat(lxw_workbook *book, const char *pattern)
{
    lxw_format *format = workbook_add_format(book);
    format_set_num_format(format, pattern);
    return format;
}

bool isExactNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Float:
    case QMetaType::Double:
        return std::isfinite(value.toDouble());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // For example, 2^53 + 1 = 9007199254740993 fails here, and the cell falls back to its
        // shown text.
        return value.toULongLong() <= qulonglong(kExactIntegerLimit);
    default: {
        const qlonglong number = value.toLongLong();
        return number >= -kExactIntegerLimit && number <= kExactIntegerLimit;
    }
    }
}

void writeText(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const QString &text,
               lxw_format *format = nullptr)
{
    // An empty text writes no cell at all, leaving the cell blank.
    if (text.isEmpty())
        return;
    // Text is cut at MaxCellText UTF-16 units. If the cut splits a surrogate pair, its first half
    // is dropped too, so no lone half reaches toUtf8.
    QString cut = text.left(ExcelExporter::MaxCellText);
    if (cut.size() < text.size() && cut.back().isHighSurrogate())
        cut.chop(1);
    check(worksheet_write_string(sheet, row, column, cut.toUtf8().constData(), format));
}

bool writeDate(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const QDate &date,
               const QTime &time, lxw_format *format)
{
    // An invalid date, or one outside the years 1900 to 9999, returns false so writeCell writes
    // the shown text instead.
    if (!date.isValid() || date.year() < 1900 || date.year() > 9999)
        return false;
    lxw_datetime value{date.year(), date.month(),  date.day(),
                       time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
    check(worksheet_write_datetime(sheet, row, column, &value, format));
    return true;
}

void writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column,
               const GridSnapshot::Cell &cell, const Formats &formats)
{
    const QVariant &value = cell.value;
    // A null QVariant is treated as having no type, so it falls through to the shown text even
    // when its type is numeric.
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
    case QMetaType::Bool:
        check(worksheet_write_boolean(sheet, row, column, value.toBool(), nullptr));
        return;
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (isExactNumber(value)) {
            check(worksheet_write_number(sheet, row, column, value.toDouble(), nullptr));
            return;
        }
        break;
    case QMetaType::QDate:
        if (writeDate(sheet, row, column, value.toDate(), QTime(0, 0), formats.date))
            return;
        break;
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        if (writeDate(sheet, row, column, when.date(), when.time(), formats.dateTime))
            return;
        break;
    }
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        if (time.isValid()) {
            check(worksheet_write_number(sheet, row, column,
                                         time.msecsSinceStartOfDay() / 86400000.0, formats.time));
            return;
        }
        break;
    }
    default:
        break;
    }
    // Every case that breaks instead of returning ends here and writes the shown text without a
    // format.
    writeText(sheet, row, column, cell.text);
}

} // namespace

QString ExcelExporter::sheetName(const QString &title)
{
    QString name;
    for (QChar c : title) {
        // Characters a sheet name cannot hold and control characters are dropped: "Ordini
        // [aperti]" becomes "Ordini aperti".
        if (!QStringLiteral("[]:*?/\\").contains(c) && c.unicode() >= 0x20)
            name += c;
    }
    name = name.left(LXW_SHEETNAME_MAX);
    // Cutting at LXW_SHEETNAME_MAX may leave the first half of a surrogate pair at the end, so
    // that half is dropped.
    if (name.size() == LXW_SHEETNAME_MAX && name.back().isHighSurrogate())
        name.chop(1);
    // A sheet name may neither start nor end with an apostrophe.
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    name = name.trimmed();
    // A title with nothing usable left gives the default sheet name.
    return name.isEmpty() ? QStringLiteral("Foglio1") : name;
}

QByteArray ExcelExporter::render(const GridSnapshot &snapshot, const QString &title,
                                 const QString &scratchFolder, const RowProgress &rowDone)
{
    // The header takes one row, hence rowCount() + 1 against the row limit.
    if (snapshot.rowCount() + 1 > LXW_ROW_MAX || snapshot.columnCount() > LXW_COL_MAX) {
        throw ExportError(QStringLiteral("L'elenco ha troppe righe o colonne per un foglio "
                                         "Excel (al massimo %1 righe e %2 colonne).")
                              .arg(LXW_ROW_MAX - 1)
                              .arg(LXW_COL_MAX));
    }

    // XXXXXX is replaced by a unique suffix. The file is closed at once because only its name is
    // needed, and the QTemporaryFile object removes it when render returns.
    QTemporaryFile file(QDir(scratchFolder).filePath(QStringLiteral(".zelk-XXXXXX.xlsx")));
    if (!file.open())
        throw ExportError(
            QStringLiteral("Impossibile creare il file Excel: %1.").arg(file.errorString()));
    file.close();

    {
        Workbook book(QFile::encodeName(file.fileName()));
        const QByteArray titleBytes = title.toUtf8();
        lxw_doc_properties properties{};
        // properties only points into titleBytes, which outlives the call. The const_cast fits the
        // library's char * field.
        properties.title = const_cast<char *>(titleBytes.constData());
        check(workbook_set_properties(book.get(), &properties));

        lxw_worksheet *sheet =
            workbook_add_worksheet(book.get(), sheetName(title).toUtf8().constData());
        if (!sheet)
            throw ExportError(QStringLiteral("Impossibile creare il foglio del file Excel."));

        Formats formats;
        formats.header = workbook_add_format(book.get());
        format_set_bold(formats.header);
        formats.date = numberFormat(book.get(), "dd/mm/yyyy");
        formats.dateTime = numberFormat(book.get(), "dd/mm/yyyy hh:mm");
        formats.time = numberFormat(book.get(), "hh:mm");

        // Captions fill row 0 in bold, and data rows start at row 1.
        for (int c = 0; c < snapshot.columnCount(); ++c)
            writeText(sheet, 0, lxw_col_t(c), snapshot.captions().at(c), formats.header);
        lxw_row_t row = 1;
        for (const GridSnapshot::Row &cells : snapshot.rows()) {
            for (std::size_t c = 0; c < cells.size(); ++c)
                writeCell(sheet, row, lxw_col_t(c), cells[c], formats);
            ++row;
            if (rowDone)
                rowDone();
        }
        // Closing inside this block writes the file completely before it is read back below. If an
        // exception is thrown earlier, Workbook's destructor frees the workbook instead.
        book.close();
    }

    QFile written(file.fileName());
    if (!written.open(QIODevice::ReadOnly))
        throw ExportError(
            QStringLiteral("Impossibile creare il file Excel: %1.").arg(written.errorString()));
    return written.readAll();
}

} // namespace platform::gridexport
