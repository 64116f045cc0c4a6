/*
 * Builds the notice dialog shown before publication: a sentence with the portal's address from
 * portalWebsite() as a link opened in the system's browser, a second line telling to press the
 * confirm button, a check box checked when the dialog opens, and buttons wired to accept and
 * reject. After exec() the caller reads showNextTime() to decide whether to show it again.
 */
#include "outbound/portal/TFormInfoPubblicazione.h"

#include "outbound/portal/PortalLink.h"

#include "desk/common/WindowLook.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace outbound::portal {

TFormInfoPubblicazione::TFormInfoPubblicazione(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInfoPubblicazione"));
    setWindowTitle(QStringLiteral("Pubblicazione Annunci"));
    desk::common::applyWindowLook(this);
    // Escaped because it goes into rich text, where a character such as & or < would break the
    // markup; arg() puts it in both %1 places, link target and shown text.
    const QString address = portalWebsite().toHtmlEscaped();
    // The address sits in the sentence as a link, where the notice has always shown it.
    auto *info = new QLabel(this);
    info->setObjectName(QStringLiteral("LabelInfo1"));
    info->setWordWrap(true);
    info->setTextFormat(Qt::RichText);
    info->setText(QStringLiteral("Zelk Immobiliare pubblica gli annunci su internet attraverso un "
                                 "accordo in esclusiva con Vetrinova (<a href=\"%1\" "
                                 "style=\"color:#000080;\">%1</a>).")
                      .arg(address));
    // Without mouse link access the label would not emit linkActivated; the handler then opens the
    // clicked address itself.
    info->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(info, &QLabel::linkActivated, this,
            [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    auto *second = new QLabel(
        QStringLiteral("Per sincronizzare gli annunci con Vetrinova, premere Conferma."), this);
    second->setObjectName(QStringLiteral("LabelInfo2"));
    second->setWordWrap(true);
    m_showNextTime =
        new QCheckBox(QStringLiteral("Mostra questo messaggio le prossime volte"), this);
    m_showNextTime->setObjectName(QStringLiteral("CheckBoxNonMostrare"));
    m_showNextTime->setChecked(true);
    auto *confirm = new QPushButton(QStringLiteral("Conferma"), this);
    confirm->setObjectName(QStringLiteral("ButtonConferma"));
    confirm->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("ButtonAnnulla"));
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(second);
    layout->addWidget(m_showNextTime);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Fixed size: the layout does not let the user stretch the notice.
    setFixedSize(428, 176);
}

bool TFormInfoPubblicazione::showNextTime() const
{
    return m_showNextTime->isChecked();
}

} // namespace outbound::portal
