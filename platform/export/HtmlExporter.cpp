/*
 * Builds the page as one QString: a head with the escaped title, a UTF-8 meta and a fixed
 * stylesheet, then one table. The table's header row holds the captions and each data row holds
 * the display text of its cells. Every text passes through escape, and cell and caption texts also
 * have their line breaks turned into <br>. rowDone runs after each data row is appended, and the
 * string is encoded to UTF-8 only at the end, matching the declared charset.
 */
#include "platform/export/HtmlExporter.h"

#include "platform/export/GridSnapshot.h"

#include <QRegularExpression>

namespace platform::gridexport {

namespace {

// empty-cells: show keeps the borders of cells whose text is empty; header cells get their own
// background colour.
const char *const kStyle = "body { font-family: Tahoma, 'DejaVu Sans', sans-serif; "
                           "font-size: 9pt; }\n"
                           "table { border-collapse: collapse; empty-cells: show; }\n"
                           "th, td { border: 1px solid #808080; padding: 2px 4px; "
                           "vertical-align: top; text-align: left; }\n"
                           "th { background-color: #C2CD95; }";

QString cellHtml(const QString &text)
{
    // CR LF is tried before a lone CR, so a Windows line break gives one <br>, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // Escaping comes first, so the inserted <br> tags are not escaped themselves.
    return HtmlExporter::escape(text).replace(lineBreak, QStringLiteral("<br>"));
}

} // namespace

QString HtmlExporter::escape(const QString &text)
{
    QString out;
    // Reserves an eighth more room for entities: 80 characters reserve 90.
    out.reserve(text.size() + text.size() / 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            // A numeric reference, since HTML 4 has no named entity for the apostrophe.
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray HtmlExporter::render(const GridSnapshot &snapshot, const QString &title,
                                const RowProgress &rowDone)
{
    QString html;
    html += QStringLiteral("<html><head><title>") + escape(title) + QStringLiteral("</title>\n");
    html += QStringLiteral("<meta http-equiv=\"Content-Type\" "
                           "content=\"text/html; charset=utf-8\">\n");
    html += QStringLiteral("<style type=text/css>\n");
    html += QLatin1String(kStyle) + QLatin1Char('\n');
    html += QStringLiteral("</style>\n");
    html += QStringLiteral("</head><body>\n");
    html += QStringLiteral("<table>\n<tr>");
    for (const QString &caption : snapshot.captions())
        html += QStringLiteral("<th>") + cellHtml(caption) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (const GridSnapshot::Row &row : snapshot.rows()) {
        html += QStringLiteral("<tr>");
        for (const GridSnapshot::Cell &cell : row)
            html += QStringLiteral("<td>") + cellHtml(cell.text) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
        // An exception from rowDone leaves render before any bytes are returned.
        if (rowDone)
            rowDone();
    }
    html += QStringLiteral("</table>\n");
    html += QStringLiteral("</body></html>\n");
    return html.toUtf8();
}

} // namespace platform::gridexport
