/*
 * Builds the network wait window with its moving bar and its cancel button, and keeps a file-level
 * pointer to the newest instance so that FormTransazioneRemota() can hand it out. Cancelling is
 * one-way: the first click latches m_cancelled, disables the button and emits cancelRequested.
 * Only code can close the window; a close from the window system is ignored. A close that goes
 * through deletes the window, and its destructor clears the pointer.
 */
#include "desk/common/TFormTransazioneRemota.h"

#include "desk/common/WaitingGradient.h"
#include "desk/common/WindowLook.h"
#include "desk/common/WindowPlacement.h"

#include <QCloseEvent>
#include <QPushButton>

namespace desk::common {

namespace {

// Every constructor sets this, so a newer window replaces an older one here; only the instance it
// points to clears it.
TFormTransazioneRemota *g_instance = nullptr;

constexpr int kWidth = 410;

} // namespace

// The customize hint with only the title hint gives a caption bar without a close box or other
// title buttons.
TFormTransazioneRemota::TFormTransazioneRemota(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormTransazioneRemota"));
    setAttribute(Qt::WA_DeleteOnClose);
    applyWindowLook(this);
    setWindowTitle(QStringLiteral("Collegamento Remoto in corso"));
    setCursor(Qt::WaitCursor);
    setWindowModality(Qt::ApplicationModal);

    m_gradient = new WaitingGradient(this);
    m_gradient->setObjectName(QStringLiteral("WaitingGradient"));
    m_gradient->setGradientWidth(50);
    m_gradient->setEndColour(QColor(0, 128, 0));
    // Centred horizontally: (410 − 337) / 2 = 36 pixels from the left.
    m_gradient->setGeometry((kWidth - 337) / 2, 14, 337, 20);

    m_cancel = new QPushButton(QStringLiteral("Annulla"), this);
    m_cancel->setObjectName(QStringLiteral("ButtonAnnulla"));
    // The one control of a busy window: it shows that it takes a click.
    m_cancel->setCursor(Qt::ArrowCursor);
    m_cancel->setAutoDefault(false);
    // At least 90 pixels wide, wider when the caption needs it, then centred like the bar.
    const QSize button(qMax(90, m_cancel->sizeHint().width()), m_cancel->sizeHint().height());
    m_cancel->setGeometry((kWidth - button.width()) / 2, 46, button.width(), button.height());
    connect(m_cancel, &QPushButton::clicked, this, &TFormTransazioneRemota::cancelClicked);
    // The height is the button's top (46) plus its height plus a 12-pixel bottom margin.
    setFixedSize(kWidth, 46 + button.height() + 12);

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

void TFormTransazioneRemota::cancelClicked()
{
    // Repeated clicks, or a click queued before the button was disabled, emit nothing more.
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_cancel->setEnabled(false);
    emit cancelRequested();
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
