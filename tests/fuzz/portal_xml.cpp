// The listing XML file for the portal: whatever the texts, the file is well-formed XML that
// an XML reader reads back as the same elements, attributes, texts and CDATA texts, apart
// from the two mends the writer promises (control characters other than tab, CR and LF left
// out) and what XML itself does to line ends and to blanks in attribute values.
#include "FuzzCheck.h"

#include "platform/exchange/PortalXml.h"
#include "platform/text/Cp1252.h"

#include <QXmlStreamReader>

using namespace platform::exchange;

namespace {

const char *const kNames[] = {"annuncio", "foto", "image", "descrizione", "prezzo", "video"};
const char *const kAttributes[] = {"id", "url", "titolo", "principale"};

struct Node {
    QString name;
    QList<QPair<QString, QString>> attributes;
    QString text;
    QList<Node> children;
    bool operator==(const Node &) const = default;
};

QString value(fuzz::Input &in)
{
    return platform::text::decodeCp1252(in.piece());
}

PortalXmlElement element(fuzz::Input &in, int depth)
{
    const uint8_t shape = in.byte();
    const QString name = QLatin1String(kNames[shape % 6]);
    const int kind = depth >= 3 ? (shape >> 3) % 2 : (shape >> 3) % 3;
    PortalXmlElement e = kind == 0   ? PortalXmlElement::text(name, value(in))
                         : kind == 1 ? PortalXmlElement::cdata(name, value(in))
                                     : PortalXmlElement::parent(name);
    const uint8_t attributes = in.byte();
    for (int a = 0; a < 4; ++a)
        if (attributes & (1 << a))
            e.setAttribute(QLatin1String(kAttributes[a]), value(in));
    if (kind == 2)
        for (int n = in.byte() % 4; n > 0 && !in.atEnd(); --n)
            e.add(element(in, depth + 1));
    return e;
}

// What a reader should see of a text the writer was given.
QString seen(const QString &text, bool attribute)
{
    QByteArray bytes = platform::text::encodeCp1252(text);
    QByteArray kept;
    for (const char c : bytes)
        if (uchar(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n')
            kept += c;
    kept.replace("\r\n", "\n").replace('\r', '\n');
    if (attribute)
        kept.replace('\n', ' ').replace('\t', ' ');
    return platform::text::decodeCp1252(kept);
}

Node expected(const PortalXmlElement &e)
{
    Node node{e.name(), {}, {}, {}};
    for (const auto &[name, value] : e.attributes())
        node.attributes.append({name, seen(value, true)});
    if (e.kind() == PortalXmlElement::Kind::Parent)
        for (const PortalXmlElement &child : e.children())
            node.children.append(expected(child));
    else
        node.text = seen(e.value(), false);
    return node;
}

// The reader's characters are the code points of the file's bytes (iso-8859-1) and of its
// character references: back to Windows-1252 through those bytes.
QString codePage(QStringView read)
{
    for (const QChar c : read)
        FUZZ_CHECK(c.unicode() <= 0xFF);
    return platform::text::decodeCp1252(read.toLatin1());
}

Node readNode(QXmlStreamReader &xml)
{
    Node node{xml.name().toString(), {}, {}, {}};
    for (const QXmlStreamAttribute &a : xml.attributes())
        node.attributes.append({a.name().toString(), codePage(a.value())});
    QString text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            node.children.append(readNode(xml));
            break;
        case QXmlStreamReader::Characters:
            text += codePage(xml.text());
            break;
        case QXmlStreamReader::EndElement:
            if (node.children.isEmpty())
                node.text = text;
            return node;
        default:
            break;
        }
    }
    return node;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const PortalXmlElement root = element(in, 0);
    const QByteArray file = writePortalXml(root);
    FUZZ_CHECK(file.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"));
    FUZZ_CHECK(file.endsWith("\r\n"));

    QXmlStreamReader xml(file);
    Node read;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            read = readNode(xml);
    }
    if (xml.hasError())
        std::fprintf(stderr, "%s\n", qPrintable(xml.errorString()));
    FUZZ_CHECK(!xml.hasError());
    FUZZ_CHECK(read == expected(root));
    return 0;
}
