/*
 * Writes a PortalXmlElement tree as Windows-1252 bytes. write() recurses over the children with
 * one more level of depth each time. escaped() serves text values and attributes, and
 * cdataSection() serves CDATA values. Both drop the bytes that isAllowed() refuses.
 */
#include "platform/exchange/PortalXml.h"

#include "platform/text/Cp1252.h"

namespace platform::exchange {

namespace {

constexpr char kLineEnd[] = "\r\n";

// Tab, CR, LF and every byte from 0x20 up; the other control bytes are dropped.
bool isAllowed(unsigned char byte)
{
    return byte >= 0x20 || byte == '\t' || byte == '\r' || byte == '\n';
}

QByteArray escaped(const QString &value)
{
    QByteArray out;
    // encodeCp1252 throws for a character Windows-1252 cannot hold, which aborts the whole file.
    for (const char c : text::encodeCp1252(value)) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            // Bytes from 0x80 up are written as hexadecimal character references, two lower-case
            // digits each, so the output holds ASCII only.
            if (byte >= 0x80)
                out += "&#x" + QByteArray::number(byte, 16).rightJustified(2, '0') + ';';
            else if (isAllowed(byte))
                out += c;
        }
    }
    return out;
}

QByteArray cdataSection(const QString &value)
{
    QByteArray bytes;
    for (const char c : text::encodeCp1252(value)) {
        if (isAllowed(static_cast<unsigned char>(c)))
            bytes += c;
    }
    // "]]]]><![CDATA[>" ends the section after "]]" and opens a new one that starts with ">". For
    // example, "a]]>b" becomes "a]]" and ">b" in two sections.
    bytes.replace("]]>", "]]]]><![CDATA[>");
    return "<![CDATA[" + bytes + "]]>";
}

void write(QByteArray &out, const PortalXmlElement &element, int depth)
{
    // Two blanks per level of depth, the root at none.
    const QByteArray indent(depth * 2, ' ');
    const QByteArray name = text::encodeCp1252(element.name());
    QByteArray start = indent + '<' + name;
    for (const auto &[attribute, value] : element.attributes())
        start += ' ' + text::encodeCp1252(attribute) + "=\"" + escaped(value) + '"';
    switch (element.kind()) {
    case PortalXmlElement::Kind::Cdata:
        // CDATA is always written with start and end tags, even when the value is empty.
        out += start + '>' + cdataSection(element.value()) + "</" + name + '>' + kLineEnd;
        return;
    case PortalXmlElement::Kind::Text: {
        const QByteArray value = escaped(element.value());
        // A value that is empty after escaping, including one made only of dropped control bytes,
        // gives a self-closing tag.
        if (value.isEmpty())
            out += start + "/>" + kLineEnd;
        else
            out += start + '>' + value + "</" + name + '>' + kLineEnd;
        return;
    }
    case PortalXmlElement::Kind::Parent:
        // A parent without children is written self-closing, keeping any attributes.
        if (element.children().isEmpty()) {
            out += start + "/>" + kLineEnd;
            return;
        }
        out += start + '>' + kLineEnd;
        for (const PortalXmlElement &child : element.children())
            write(out, child, depth + 1);
        out += indent + "</" + name + '>' + kLineEnd;
        return;
    }
}

} // namespace

QByteArray writePortalXml(const PortalXmlElement &root)
{
    QByteArray out =
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>") + kLineEnd;
    write(out, root, 0);
    return out;
}

} // namespace platform::exchange
