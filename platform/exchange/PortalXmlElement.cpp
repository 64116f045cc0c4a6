/*
 * Builds the elements that writePortalXml serialises. The three factories fix each element's kind,
 * and add and setAttribute append in order.
 */
#include "platform/exchange/PortalXmlElement.h"

namespace platform::exchange {

PortalXmlElement::PortalXmlElement(const QString &name, Kind kind, const QString &value)
    : m_name(name), m_kind(kind), m_value(value)
{
}

PortalXmlElement PortalXmlElement::text(const QString &name, const QString &value)
{
    return PortalXmlElement(name, Kind::Text, value);
}

PortalXmlElement PortalXmlElement::cdata(const QString &name, const QString &value)
{
    return PortalXmlElement(name, Kind::Cdata, value);
}

PortalXmlElement PortalXmlElement::parent(const QString &name)
{
    return PortalXmlElement(name, Kind::Parent, QString());
}

// Returns the child as stored, so it can be filled in place. A later add to the same parent may
// invalidate that reference.
PortalXmlElement &PortalXmlElement::add(PortalXmlElement child)
{
    m_children.append(std::move(child));
    return m_children.last();
}

PortalXmlElement &PortalXmlElement::setAttribute(const QString &name, const QString &value)
{
    // Appends without looking for an earlier attribute of the same name, so setting a name twice
    // writes it twice.
    m_attributes.append({name, value});
    return *this;
}

} // namespace platform::exchange
