/*
 * Builds the portal link for the publication's windows from the build's address setting: a
 * rich-text anchor whose target and visible text are both the escaped address, opened by the
 * desktop's URL handler when clicked.
 */
#include "outbound/portal/PortalLink.h"

#include "BuildSettings.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

namespace outbound::portal {

QString portalWebsite()
{
    return QString::fromUtf8(build::portalWebsite);
}

QLabel *portalLinkLabel(QWidget *parent)
{
    const QString address = portalWebsite();
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("LabelLink"));
    label->setTextFormat(Qt::RichText);
    // Escaping both arguments keeps an address holding & or < from breaking the markup.
    label->setText(QStringLiteral("<a href=\"%1\" style=\"color:#000080;\">%2</a>")
                       .arg(address.toHtmlEscaped(), address.toHtmlEscaped()));
    label->setCursor(Qt::PointingHandCursor);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    return label;
}

} // namespace outbound::portal
