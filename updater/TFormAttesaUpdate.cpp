#include "updater/TFormAttesaUpdate.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace updater {

namespace {

// The updater links no desk layer: the look of the program's windows is repeated here.
const QColor kWindowColour(194, 205, 149);

QString fontFamily()
{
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
    m_label->setGeometry((422 - 343) / 2, (109 - 41) / 2, 343, 41);
}

void TFormAttesaUpdate::showEvent(QShowEvent *event)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QWidget::showEvent(event);
}

} // namespace updater
