/*
 * Builds the online help child form. A HelpBrowser fills the window above a fixed 41-pixel bottom
 * panel, with the open button on the left and the close button on the right. Each show that the
 * program itself triggers loads onlineHelpUrl(). The open button hands the browser's current
 * address to the desktop and reports a failure with an error box.
 */
#include "desk/shell/TFormAiuto.h"

#include "desk/common/Prompter.h"
#include "desk/shell/HelpBrowser.h"
#include "desk/shell/HelpServices.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace desk::shell {

TFormAiuto::TFormAiuto(QWidget *parent)
    : ChildForm(QStringLiteral("FormAiuto"), Placement::SizeAndPosition, QString(), parent)
{
    setWindowTitle(QStringLiteral("Aiuto in Linea"));
    // Fits the client area of the main window at its default size.
    resize(800, 560);

    m_help = new HelpBrowser(this);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelBottom"));
    panel->setFixedHeight(41);
    m_openButton = new QPushButton(QStringLiteral("Apri in Browser"), panel);
    m_openButton->setObjectName(QStringLiteral("ButtonApriInBrowser"));
    m_closeButton = new QPushButton(QStringLiteral("Chiudi"), panel);
    m_closeButton->setObjectName(QStringLiteral("ButtonChiudi"));
    auto *buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addWidget(m_openButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_help, 1);
    layout->addWidget(panel);

    // Neither handler can throw: opening reports its own failure.
    connect(m_openButton, &QPushButton::clicked, this, &TFormAiuto::openInBrowser);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// Gives callers the web view held inside the HelpBrowser.
QWebEngineView *TFormAiuto::browser() const
{
    return m_help->view();
}

void TFormAiuto::showEvent(QShowEvent *event)
{
    ChildForm::showEvent(event);
    // A restore from the minimised state is shown by the system, not opened again.
    if (!event->spontaneous())
        m_help->open(onlineHelpUrl());
}

void TFormAiuto::openInBrowser()
{
    // Uses the address shown now, so a page reached by following links is the one opened, not only
    // the start page.
    const QUrl url = m_help->address();
    if (!QDesktopServices::openUrl(url)) {
        common::prompter().error(windowTitle(),
                                 QStringLiteral("Impossibile aprire «%1».").arg(url.toString()));
    }
}

} // namespace desk::shell
