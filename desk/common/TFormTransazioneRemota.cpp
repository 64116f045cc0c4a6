#include "desk/common/TFormTransazioneRemota.h"

#include "desk/common/WaitingGradient.h"
#include "desk/common/WindowLook.h"
#include "desk/common/WindowPlacement.h"

#include <QCloseEvent>

namespace desk::common {

namespace {

TFormTransazioneRemota *g_instance = nullptr;

} // namespace

TFormTransazioneRemota::TFormTransazioneRemota(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormTransazioneRemota"));
    setAttribute(Qt::WA_DeleteOnClose);
    applyWindowLook(this);
    setWindowTitle(QStringLiteral("Collegamento Remoto in corso"));
    setCursor(Qt::WaitCursor);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(410, 56);

    m_gradient = new WaitingGradient(this);
    m_gradient->setObjectName(QStringLiteral("WaitingGradient"));
    m_gradient->setGradientWidth(50);
    m_gradient->setEndColour(QColor(0, 128, 0));
    m_gradient->setGeometry((410 - 337) / 2, 18, 337, 20);

    g_instance = this;
}

TFormTransazioneRemota::~TFormTransazioneRemota()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void TFormTransazioneRemota::showEvent(QShowEvent *event)
{
    centreOnMainWindow(this);
    QWidget::showEvent(event);
}

void TFormTransazioneRemota::closeEvent(QCloseEvent *event)
{
    // Closing belongs to the window that runs the exchanges; the user's close is refused.
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

TFormTransazioneRemota *FormTransazioneRemota()
{
    return g_instance;
}

} // namespace desk::common
