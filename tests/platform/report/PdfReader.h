#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

namespace tests {

// Reads a PDF file back with poppler's command-line tools (pdftotext, pdfinfo, pdfimages,
// pdftoppm), the way a reader of the printed file sees it. Every call fails the test when the
// tool cannot be run or ends in error.
class PdfReader {
public:
    explicit PdfReader(const QString &path) : m_path(path) {}

    int pageCount() const;
    // In points (1/72 inch), of the first page.
    QSizeF pageSize() const;
    // The text of one page (from 1), or of the whole file with page 0, with the page's layout
    // kept: one line of text per printed line, its words from left to right.
    QString text(int page = 0) const;
    // The text in pdftotext's reading order (blocks and columns one after the other).
    QString rawText(int page = 0) const;
    // The number of pictures painted on each page, indexed from 0 for page 1.
    QList<int> imagesPerPage() const;
    // The pixel sizes of the pictures on one page (from 1), as stored in the file.
    QList<QSize> imageSizes(int page) const;
    // Renders one page (from 1) to a PNG file at `dpi`.
    void renderPng(int page, const QString &pngPath, int dpi = 80) const;

private:
    QString run(const QString &program, const QStringList &arguments) const;

    QString m_path;
};

// The text with every run of white space (line breaks included) turned into one blank.
QString simplified(const QString &text);

} // namespace tests
