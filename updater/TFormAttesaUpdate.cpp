/*
 * Builds the updater's wait window by hand: the constructor fixes its size, colour, wait cursor
 * and centred label, and creates the cancel button hidden. Later, showWaitTooLong() enlarges the
 * window, rewrites the label and reveals that button. A click on the button only records a flag,
 * which the caller polls through cancelRequested(). showEvent centres the frame on the primary
 * screen each time the window is shown.
 */
#include "updater/TFormAttesaUpdate.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace updater {

namespace {

// The updater links no desk layer: the look of the program's windows is repeated here.
const QColor kWindowColour(194, 205, 149);

QString fontFamily()
{
    // The font database is asked at each call; Tahoma wins whenever it is present, and DejaVu Sans
    // is used otherwise.
    return QFontDatabase::families().contains(QStringLiteral("Tahoma"))
               ? QStringLiteral("Tahoma")
               : QStringLiteral("DejaVu Sans");
}

} // namespace

TFormAttesaUpdate::TFormAttesaUpdate(QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormAttesaUpdate"));
    setWindowTitle(QStringLiteral("Aggiornamento di Zelk Gestione Immobiliare"));
    setFixedSize(422, 109);
    setCursor(Qt::WaitCursor);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowColour);
    setPalette(palette);
    setAutoFillBackground(true);

    m_label = new QLabel(
        QStringLiteral("Zelk sta installando gli aggiornamenti e si riavvierà fra qualche "
                       "istante..."),
        this);
    m_label->setObjectName(QStringLiteral("LabelAttesa"));
    QFont font(fontFamily(), 11);
    font.setBold(true);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // Centres the label in the client area: x = (422 − 343) / 2 = 39 and y = (109 − 41) / 2 = 34.
    m_label->setGeometry((422 - 343) / 2, (109 - 41) / 2, 343, 41);

    m_cancel = new QPushButton(QStringLiteral("Annulla"), this);
    m_cancel->setObjectName(QStringLiteral("ButtonAnnulla"));
    // A child takes its parent's cursor unless it sets one, so without this the button would show
    // the wait cursor.
    m_cancel->setCursor(Qt::ArrowCursor);
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Pressing only sets the flag and disables the button, so a second press does nothing;
        // nothing here hides or closes the window.
        m_cancelRequested = true;
        m_cancel->setEnabled(false);
    });
}

void TFormAttesaUpdate::showWaitTooLong()
{
    constexpr int kWidth = 422;
    constexpr int kHeight = 190;
    m_label->setText(QStringLiteral("Zelk non si è ancora chiuso dopo 10 minuti: "
                                    "l'aggiornamento attende la sua chiusura.\n\nPremere "
                                    "\"Annulla\" per rinunciare all'aggiornamento e lasciare "
                                    "installata la versione attuale."));
    QFont font = m_label->font();
    font.setPointSize(10);
    m_label->setFont(font);
    setFixedSize(kWidth, kHeight);
    m_label->setGeometry(20, 12, kWidth - 40, 120);
    // Centres a 90-wide button near the bottom: x = (422 − 90) / 2 = 166 and y = 190 − 45 = 145,
    // just below the label's rows 12 to 132.
    m_cancel->setGeometry((kWidth - 90) / 2, kHeight - 45, 90, 28);
    m_cancel->show();
    // The window now waits for a click, so the constructor's wait cursor is dropped.
    unsetCursor();
    m_cancel->setFocus();
}

void TFormAttesaUpdate::showEvent(QShowEvent *event)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // frameGeometry includes the title bar, so the whole window is centred in the available
        // area. With no primary screen, the position is left as it is.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QWidget::showEvent(event);
}

} // namespace updater
