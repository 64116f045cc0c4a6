#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace outbound::portal {

// The portal's web address (the build's setting).
QString portalWebsite();

// The link label of the publication's windows ("LabelLink"): the portal's web address in navy,
// underlined, with the hand cursor; a click opens it in the user's browser.
QLabel *portalLinkLabel(QWidget *parent);

} // namespace outbound::portal
