/*
 * Tests the portal XML writer. PortalXmlElement builds a tree of parent, text and CDATA elements
 * with attributes, and writePortalXml turns a root into bytes. The output has an iso-8859-1
 * prolog, CRLF line ends and two blanks of indent per level. Values are escaped by their kind,
 * characters with no byte in the code page throw EncodingError, and control characters other than
 * tab, CR and LF are dropped.
 */
#include "platform/exchange/PortalXml.h"

#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

using platform::exchange::PortalXmlElement;
using platform::exchange::writePortalXml;

namespace {

const QByteArray kProlog = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";

// The one line an element makes below a root.
QByteArray line(const PortalXmlElement &element)
{
    // Wraps the element in a root R so that its one line can be cut out between the fixed head and
    // the 8-byte tail (CRLF, </R>, CRLF).
    PortalXmlElement root = PortalXmlElement::parent(QStringLiteral("R"));
    root.add(element);
    const QByteArray all = writePortalXml(root);
    const QByteArray head = kProlog + "<R>\r\n  ";
    EXPECT_TRUE(all.startsWith(head)) << all.constData();
    EXPECT_TRUE(all.endsWith("\r\n</R>\r\n")) << all.constData();
    return all.mid(head.size(), all.size() - head.size() - 8);
}

} // namespace

TEST(PortalXml, ValuesAreWrittenByTheirKind)
{
    using E = PortalXmlElement;
    // Text escapes all five XML entities and writes letters past ASCII as hex character
    // references. An empty text is a self-closing tag. CDATA keeps markup and ampersands as they
    // are and writes the raw code-page byte. An element with attributes and no value closes
    // itself.
    const struct {
        PortalXmlElement element;
        QByteArray expected;
    } cases[] = {
        {E::text(QStringLiteral("operazione"), QStringLiteral("N")), "<operazione>N</operazione>"},
        {E::text(QStringLiteral("id"), QString()), "<id/>"},
        {E::text(QStringLiteral("note_prezzo"), QStringLiteral("A & B")),
         "<note_prezzo>A &amp; B</note_prezzo>"},
        {E::text(QStringLiteral("t"), QStringLiteral("<\"x\" 'y'>")),
         "<t>&lt;&quot;x&quot; &apos;y&apos;&gt;</t>"},
        {E::text(QStringLiteral("t"), QStringLiteral("città €")), "<t>citt&#xe0; &#x80;</t>"},
        {E::cdata(QStringLiteral("descrizione"), QStringLiteral("<b>città</b> & co")),
         "<descrizione><![CDATA[<b>citt\xe0</b> & co]]></descrizione>"},
        {E::cdata(QStringLiteral("d"), QString()), "<d><![CDATA[]]></d>"},
        {E::text(QStringLiteral("image"), QString())
             .setAttribute(QStringLiteral("path"), QStringLiteral("casa 1.jpg"))
             .setAttribute(QStringLiteral("titolo"), QStringLiteral("Vista \"mare\" & più")),
         "<image path=\"casa 1.jpg\" titolo=\"Vista &quot;mare&quot; &amp; pi&#xf9;\"/>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(line(c.element), c.expected) << c.expected.constData();
}

// Regression: a description holding "]]>" ended the CDATA section early and broke the file.
TEST(PortalXml, CdataEndMarkerInsideAValueDoesNotEndTheSection)
{
    const QByteArray out =
        line(PortalXmlElement::cdata(QStringLiteral("d"), QStringLiteral("a]]>b")));
    // The value's ]]> is split across two sections. The first section holds a]] and is closed by
    // ]]>, and a second section opens with >b.
    EXPECT_EQ(out, "<d><![CDATA[a]]]]><![CDATA[>b]]></d>");
}

// Regression: a control character copied into a description made the file unreadable XML.
TEST(PortalXml, ControlCharactersAreLeftOutButLineBreaksAndTabsStay)
{
    // The value holds SOH, US and NUL, which vanish, and a tab, CR and LF, which are written
    // unchanged in CDATA and in text alike.
    const QString value = QStringLiteral("a\x01\x1f"
                                         "b\tc\r\nd") +
                          QChar(0) + QStringLiteral("e");
    EXPECT_EQ(line(PortalXmlElement::cdata(QStringLiteral("d"), value)),
              "<d><![CDATA[ab\tc\r\nde]]></d>");
    EXPECT_EQ(line(PortalXmlElement::text(QStringLiteral("t"), value)), "<t>ab\tc\r\nde</t>");
}

TEST(PortalXml, NestingIndentsTwoBlanksPerLevel)
{
    // add returns the child it added, so that child can be filled in place. A parent with no
    // children, vuoto, writes a self-closing tag.
    PortalXmlElement root = PortalXmlElement::parent(QStringLiteral("Annunci"));
    PortalXmlElement &listing = root.add(PortalXmlElement::parent(QStringLiteral("Annuncio")));
    listing.add(PortalXmlElement::text(QStringLiteral("a"), QStringLiteral("1")));
    PortalXmlElement &videos = listing.add(PortalXmlElement::parent(QStringLiteral("videos")));
    videos.add(PortalXmlElement::parent(QStringLiteral("video")))
        .add(PortalXmlElement::cdata(QStringLiteral("titolo"), QStringLiteral("Tour")));
    listing.add(PortalXmlElement::parent(QStringLiteral("vuoto")));
    EXPECT_EQ(writePortalXml(root), kProlog + "<Annunci>\r\n"
                                              "  <Annuncio>\r\n"
                                              "    <a>1</a>\r\n"
                                              "    <videos>\r\n"
                                              "      <video>\r\n"
                                              "        <titolo><![CDATA[Tour]]></titolo>\r\n"
                                              "      </video>\r\n"
                                              "    </videos>\r\n"
                                              "    <vuoto/>\r\n"
                                              "  </Annuncio>\r\n"
                                              "</Annunci>\r\n");
}

TEST(PortalXml, TextOutsideTheCodePageIsRefused)
{
    // A character with no byte in the code page makes writing throw instead of producing output.
    EXPECT_THROW(
        writePortalXml(PortalXmlElement::text(QStringLiteral("t"), QStringLiteral("\u4E2D"))),
        platform::text::EncodingError);
}
