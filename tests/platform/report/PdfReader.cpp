/*
 * Runs poppler's command-line tools on the file at m_path and parses their standard output. run()
 * is the one place that starts a tool: it waits up to two minutes and turns a timeout, a crash or
 * a non-zero exit into a test failure with an empty result. pageCount() and pageSize() match lines
 * of pdfinfo's output, and text() and rawText() differ only in pdftotext's -layout flag. The two
 * picture queries share imageRows() to parse "pdfimages -list". Each call starts a new process;
 * nothing is cached.
 */
#include "tests/platform/report/PdfReader.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tests {

QString PdfReader::run(const QString &program, const QStringList &arguments) const
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    // A crash is caught by exitStatus even when its exit code happens to be 0.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    // Read as UTF-8, matching the -enc UTF-8 passed to pdftotext.
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfReader::pageCount() const
{
    const QString info = run(QStringLiteral("pdfinfo"), {m_path});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    // A missing line only flags the test; captured(1) is then empty and toInt() returns 0.
    EXPECT_TRUE(match.hasMatch()) << info.toStdString();
    return match.captured(1).toInt();
}

QSizeF PdfReader::pageSize() const
{
    const QString info = run(QStringLiteral("pdfinfo"), {m_path});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                           QRegularExpression::MultilineOption)
            .match(info);
    EXPECT_TRUE(match.hasMatch()) << info.toStdString();
    // For example, "Page size: 612 x 792 pts" gives QSizeF(612, 792).
    return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

QString PdfReader::rawText(int page) const
{
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // Setting both -f and -l to the page limits the output to that one page; 0 or less keeps the
    // whole file.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    // "-" sends the text to standard output, which run() returns.
    arguments << m_path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

QString PdfReader::text(int page) const
{
    QStringList arguments{QStringLiteral("-layout"), QStringLiteral("-enc"),
                          QStringLiteral("UTF-8")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << m_path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

namespace {

// "page num type width height ..." rows of "pdfimages -list", without the two heading lines.
QList<QStringList> imageRows(const QString &listing)
{
    QList<QStringList> rows;
    const QStringList lines = listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starts at 2 to skip the heading line and the dashed line below it.
    for (int i = 2; i < lines.size(); ++i) {
        // Columns 0 to 4 (page, num, type, width, height) are read, hence the need for more than
        // four fields; column 2 is the type.
        const QStringList fields =
            lines.at(i).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Soft masks (alpha channels) are listed as pictures of their own.
        if (fields.size() > 4 && fields.at(2) != QLatin1String("smask"))
            rows << fields;
    }
    return rows;
}

} // namespace

QList<int> PdfReader::imagesPerPage() const
{
    // Sized from pageCount(), so pages without pictures still show 0. Rows whose page falls
    // outside that range are ignored below.
    QList<int> counts(pageCount(), 0);
    for (const QStringList &row :
         imageRows(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_path}))) {
        const int page = row.at(0).toInt();
        if (page >= 1 && page <= counts.size())
            ++counts[page - 1];
    }
    return counts;
}

QList<QSize> PdfReader::imageSizes(int page) const
{
    QList<QSize> sizes;
    for (const QStringList &row :
         imageRows(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_path}))) {
        if (row.at(0).toInt() == page)
            sizes << QSize(row.at(3).toInt(), row.at(4).toInt());
    }
    return sizes;
}

void PdfReader::renderPng(int page, const QString &pngPath, int dpi) const
{
    // With -singlefile, pdftoppm adds ".png" to the stem itself, so "out.png" is cut to "out" and
    // the file written is "out.png" again.
    QString stem = pngPath;
    if (stem.endsWith(QLatin1String(".png")))
        stem.chop(4);
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
         QString::number(page), QStringLiteral("-l"), QString::number(page),
         QStringLiteral("-singlefile"), m_path, stem});
    EXPECT_TRUE(QFile::exists(stem + QStringLiteral(".png"))) << pngPath.toStdString();
}

QString simplified(const QString &text)
{
    return text.simplified();
}

} // namespace tests
