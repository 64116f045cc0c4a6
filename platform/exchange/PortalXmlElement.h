#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace platform::exchange {

// One element of the listing XML file the publication uploads (writePortalXml): a text, a
// CDATA text, or children; any element may carry attributes (the photos' "image" has only
// those).
class PortalXmlElement {
public:
    enum class Kind { Text, Cdata, Parent };

    static PortalXmlElement text(const QString &name, const QString &value);
    static PortalXmlElement cdata(const QString &name, const QString &value);
    static PortalXmlElement parent(const QString &name);

    const QString &name() const { return m_name; }
    Kind kind() const { return m_kind; }
    const QString &value() const { return m_value; }
    const QList<PortalXmlElement> &children() const { return m_children; }
    const QList<QPair<QString, QString>> &attributes() const { return m_attributes; }

    // Children and attributes keep the order in which they are added.
    PortalXmlElement &add(PortalXmlElement child);
    PortalXmlElement &setAttribute(const QString &name, const QString &value);

private:
    PortalXmlElement(const QString &name, Kind kind, const QString &value);

    QString m_name;
    Kind m_kind = Kind::Text;
    QString m_value;
    QList<PortalXmlElement> m_children;
    QList<QPair<QString, QString>> m_attributes;
};

} // namespace platform::exchange
