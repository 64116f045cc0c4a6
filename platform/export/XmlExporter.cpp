#include "platform/export/XmlExporter.h"

#include "platform/export/GridSnapshot.h"

#include <QStringView>
#include <QXmlStreamWriter>

namespace platform::gridexport {

namespace {

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The text without the characters XML 1.0 cannot carry (lone surrogates included).
QString xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t c : QStringView(text).toUcs4()) {
        if (isXmlChar(c))
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

// Writes the text as character data, every carriage return as a character reference:
// readers turn a literal CR (and CR LF) into LF, which would change the cell.
void writeText(QXmlStreamWriter &xml, const QString &text)
{
    const QString clean = xmlText(text);
    qsizetype from = 0;
    for (qsizetype cr = clean.indexOf(QLatin1Char('\r')); cr >= 0;
         cr = clean.indexOf(QLatin1Char('\r'), from)) {
        xml.writeCharacters(clean.mid(from, cr - from));
        xml.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    xml.writeCharacters(clean.mid(from));
}

void writeElement(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeStartElement(name);
    writeText(xml, text);
    xml.writeEndElement();
}

} // namespace

QByteArray XmlExporter::render(const GridSnapshot &snapshot, const QString &title,
                               const RowProgress &rowDone)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Elenco"));
    // Attribute values get every line break and tab as a reference from the writer itself.
    xml.writeAttribute(QStringLiteral("titolo"), xmlText(title));

    xml.writeStartElement(QStringLiteral("Colonne"));
    for (const QString &caption : snapshot.captions())
        writeElement(xml, QStringLiteral("Colonna"), caption);
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("Righe"));
    for (const GridSnapshot::Row &row : snapshot.rows()) {
        xml.writeStartElement(QStringLiteral("Riga"));
        for (const GridSnapshot::Cell &cell : row)
            writeElement(xml, QStringLiteral("Cella"), cell.text);
        xml.writeEndElement();
        if (rowDone)
            rowDone();
    }
    xml.writeEndElement();

    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace platform::gridexport
