/*
 * A dialog for an appointment that has fallen due, optionally with the listing and the request it
 * concerns, that reports whether to remind again and after how many minutes. The caller fills it
 * with setAppointment, showListing and showRequest; each record panel stays hidden unless its
 * setter runs. Each showing records the time from the Clock; until kGraceMs have passed, a filter
 * on the dialog and its children swallows Return, Enter, Escape and Space. The caller then reads
 * remindAgain() and snoozeMinutes().
 */
#include "desk/agenda/TFormScadenzaAppuntamento.h"

#include "desk/common/WindowLook.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace desk::agenda {

namespace {

// Fixed height shared by the listing and the request panels.
constexpr int kPanelHeight = 113;

QLabel *titleLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QPlainTextEdit *readOnlyMemo(const char *name, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QLatin1String(name));
    memo->setReadOnly(true);
    return memo;
}

// A panel with its title, "Cliente:" and "Descrizione:".
QFrame *recordPanel(const char *name, const QString &title, const char *clientName,
                    const char *descriptionName, QLineEdit *&client, QPlainTextEdit *&description,
                    QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedHeight(kPanelHeight);
    // client and description are output references, so the caller's members point at these widgets
    // once this returns.
    client = new QLineEdit(panel);
    client->setObjectName(QLatin1String(clientName));
    client->setReadOnly(true);
    description = readOnlyMemo(descriptionName, panel);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->addWidget(titleLabel(title, panel), 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Cliente:"), panel), 1, 0);
    grid->addWidget(client, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Descrizione:"), panel), 2, 0, Qt::AlignTop);
    grid->addWidget(description, 2, 1);
    // Panels start hidden; only showListing and showRequest reveal them.
    panel->hide();
    return panel;
}

} // namespace

TFormScadenzaAppuntamento::TFormScadenzaAppuntamento(QWidget *parent, Clock clock)
    : QDialog(parent),
      m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("FormScadenzaAppuntamento"));
    setWindowTitle(QStringLiteral("Scadenza Appuntamento"));
    desk::common::applyWindowLook(this);
    setFixedSize(428, 426);

    m_panelListing = recordPanel("PanelAnnuncio", QStringLiteral("Annuncio"), "EditClienteAnnuncio",
                                 "EditDescAnnuncio", m_listingClient, m_listingDescription, this);
    m_panelRequest =
        recordPanel("PanelRichiesta", QStringLiteral("Richiesta"), "EditClienteRichiesta",
                    "EditDescRichiesta", m_requestClient, m_requestDescription, this);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelAppuntamento"));
    panel->setFrameShape(QFrame::StyledPanel);
    m_title = titleLabel(QStringLiteral("Appuntamento"), panel);
    m_title->setObjectName(QStringLiteral("LabelAppuntamento"));
    m_text = readOnlyMemo("EditAppuntamento", panel);
    m_remind = new QCheckBox(QStringLiteral("Ricordamelo fra"), panel);
    m_remind->setObjectName(QStringLiteral("CheckBoxRicorda"));
    m_minutes = new QSpinBox(panel);
    m_minutes->setObjectName(QStringLiteral("EditRemainder"));
    // Minutes run from 1 to 9999, 5 by default; the box stays disabled until the checkbox is
    // ticked and follows it after that.
    m_minutes->setRange(1, 9999);
    m_minutes->setValue(5);
    m_minutes->setEnabled(false);
    connect(m_remind, &QCheckBox::toggled, m_minutes, &QWidget::setEnabled);
    auto *confirm = new QPushButton(QStringLiteral("Conferma"), panel);
    confirm->setObjectName(QStringLiteral("SXSkinButtonRichieste"));
    confirm->setDefault(true);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);

    auto *remindRow = new QHBoxLayout;
    remindRow->addWidget(m_remind);
    remindRow->addWidget(m_minutes);
    remindRow->addWidget(new QLabel(QStringLiteral("minuti"), panel));
    remindRow->addStretch();
    remindRow->addWidget(confirm);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(6, 4, 6, 6);
    panelLayout->addWidget(m_title);
    panelLayout->addWidget(m_text, 1);
    panelLayout->addLayout(remindRow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_panelListing);
    layout->addWidget(m_panelRequest);
    layout->addWidget(panel, 1);

    // The keys reach the control with the focus first, the Conferma button included.
    installEventFilter(this);
    // Only the widgets that exist at this point get the filter; any added later are not filtered.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void TFormScadenzaAppuntamento::showListing(const QString &client, const QString &description)
{
    m_listingClient->setText(client);
    m_listingDescription->setPlainText(description);
    m_panelListing->show();
}

void TFormScadenzaAppuntamento::showRequest(const QString &client, const QString &description)
{
    m_requestClient->setText(client);
    m_requestDescription->setPlainText(description);
    m_panelRequest->show();
}

void TFormScadenzaAppuntamento::setAppointment(const QString &title, const QString &text)
{
    m_title->setText(title);
    m_text->setPlainText(text);
}

void TFormScadenzaAppuntamento::setSnoozeMinutes(int minutes)
{
    // QSpinBox clamps to its range, so 0 becomes 1 and 20000 becomes 9999.
    m_minutes->setValue(minutes);
}

int TFormScadenzaAppuntamento::snoozeMinutes() const
{
    // The value is returned whether or not the checkbox is ticked; remindAgain() says whether it
    // applies.
    return m_minutes->value();
}

bool TFormScadenzaAppuntamento::remindAgain() const
{
    return m_remind->isChecked();
}

void TFormScadenzaAppuntamento::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Set on every showing, so showing the dialog again restarts the grace period.
    m_shownAt = m_clock();
}

bool TFormScadenzaAppuntamento::inGrace() const
{
    // Before the first showing m_shownAt is invalid and the keys count as in grace. The comparison
    // is strict, so at exactly m_shownAt plus kGraceMs the grace has ended.
    return !m_shownAt.isValid() || m_clock() < m_shownAt.addMSecs(kGraceMs);
}

bool TFormScadenzaAppuntamento::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Press, release and shortcut override are all caught, so neither the focused control, the
    // default button nor a shortcut acts on these keys; any other key passes through.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease ||
         type == QEvent::ShortcutOverride) &&
        inGrace()) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Space:
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormScadenzaAppuntamento::keyPressEvent(QKeyEvent *event)
{
    // Esc closes like the other ways; the answer is read the same.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    // Other keys get QDialog's handling, so Return and Enter reach the default Conferma button
    // once the grace has ended.
    QDialog::keyPressEvent(event);
}

} // namespace desk::agenda
