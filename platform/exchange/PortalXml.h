#pragma once

#include "platform/exchange/PortalXmlElement.h"

#include <QByteArray>

namespace platform::exchange {

// The bytes of the listing XML file, as the portal reads it:
//  - the prolog «<?xml version="1.0" encoding="iso-8859-1"?>», every line ended by CR LF,
//    each nesting level indented by two more blanks;
//  - «<name>value</name>» for a text, «<name/>» for an empty one (and for an element with
//    attributes only, which are written « name="value"» in their order); an element with
//    children as its start tag, the children one level deeper, and its end tag;
//  - in texts and attribute values «"», «&», «'», «<», «>» become «&quot;», «&amp;»,
//    «&apos;», «&lt;», «&gt;», and every byte from 128 to 255 of the Windows-1252 text
//    «&#x» + two lower-case hexadecimal digits + «;» («à» is «&#xe0;»);
//  - a CDATA text as «<name><![CDATA[value]]></name>», its Windows-1252 bytes unchanged,
//    also when empty.
// Two things the format cannot carry are mended rather than written as they are, since
// either would make the whole file unreadable to the portal: control characters other than
// tab, CR and LF are left out (XML 1.0 has no way to write them), and a "]]>" inside a CDATA
// text is split over two CDATA sections, so that it does not end the section early.
// Throws text::EncodingError for a text that Windows-1252 cannot hold.
QByteArray writePortalXml(const PortalXmlElement &root);

} // namespace platform::exchange
