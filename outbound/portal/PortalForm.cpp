/*
 * Builds the login part shared by the portal windows and guards their runs. ButtonConfermaClick
 * sets a busy flag around the subclass's confirm(), and canClose refuses while that flag is set.
 * runExchanges wraps a run's work: it disables input and shows the wait cursor and the wait
 * window, and a scope guard restores everything even when the work throws. Phase and progress
 * updates pump events so the label and bar repaint during the blocking run. Only the user name is
 * stored, and a restored name makes the first focus on that field pass to the password.
 */
#include "outbound/portal/PortalForm.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/FormStorage.h"
#include "desk/common/WaitWindowScope.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace outbound::portal {

namespace {

// Form-storage key for the remembered user name; only this value is saved and restored.
const QString kUserKey = QStringLiteral("EditNomeUtente.Text");

} // namespace

PortalForm::PortalForm(const QString &formName, const QString &caption) : ChildForm(formName)
{
    setWindowTitle(caption);
    m_userLabel = new QLabel(QStringLiteral("&Nome Utente:"), this);
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("EditNomeUtente"));
    m_userLabel->setBuddy(m_user);
    m_passwordLabel = new QLabel(QStringLiteral("&Password:"), this);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("EditPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_passwordLabel->setBuddy(m_password);
    m_confirm = new QPushButton(QStringLiteral("Conferma"), this);
    m_confirm->setObjectName(QStringLiteral("ButtonConferma"));
    m_cancel = new QPushButton(QStringLiteral("Annulla"), this);
    m_cancel->setObjectName(QStringLiteral("ButtonAnnulla"));
    m_phase = new QLabel(QStringLiteral("Fase in corso: ..."), this);
    m_phase->setObjectName(QStringLiteral("LabelFase"));
    m_phase->setAlignment(Qt::AlignCenter);
    m_phase->hide();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setTextVisible(false);
    m_progress->hide();
    m_user->installEventFilter(this);
    // Wrapped by guarded, so an exception from "Conferma" goes to the exception boundary and is
    // not left to the signal connection.
    connect(m_confirm, &QPushButton::clicked, this,
            desk::common::guarded([this] { ButtonConfermaClick(); }));
    connect(m_cancel, &QPushButton::clicked, this, [this] { close(); });
}

void PortalForm::buildLayout(QWidget *notice, const QList<QWidget *> &extras)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(notice);
    auto *fields = new QGridLayout;
    fields->addWidget(m_userLabel, 0, 0);
    fields->addWidget(m_user, 0, 1);
    fields->addWidget(m_passwordLabel, 1, 0);
    fields->addWidget(m_password, 1, 1);
    // Extras start at row 2, under the two login rows, and go in the field column only.
    int row = 2;
    for (QWidget *extra : extras)
        fields->addWidget(extra, row++, 1);
    layout->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(m_phase);
    layout->addWidget(m_progress);
    layout->addStretch();
}

void PortalForm::ButtonConfermaClick()
{
    // Re-entry guard: the processEvents calls during a run can deliver another click or Enter,
    // which this turns into a no-op.
    if (m_busy)
        return;
    m_busy = true;
    // Reset on each click, so a close requested by an earlier run cannot close the form now.
    m_closeWhenDone = false;
    {
        // Clears m_busy even when confirm() throws; without this the form could never be closed or
        // confirmed again.
        const auto idle = qScopeGuard([this] { m_busy = false; });
        confirm();
    }
    // Closes only after m_busy is cleared, because canClose refuses while busy.
    if (m_closeWhenDone)
        close();
}

void PortalForm::runExchanges(const std::function<void()> &work)
{
    // "Annulla" is disabled with the rest, so the form cannot be closed from its button mid-run.
    const QList<QWidget *> controls{m_userLabel, m_passwordLabel, m_user,
                                    m_password,  m_confirm,       m_cancel};
    for (QWidget *control : controls)
        control->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([this, controls] {
        for (QWidget *control : controls)
            control->setEnabled(true);
        m_phase->hide();
        m_progress->hide();
        QApplication::restoreOverrideCursor();
    });
    // Lets the disabled controls and the cursor paint before the blocking work starts.
    QCoreApplication::processEvents();
    // Declared after the restore guard, so the wait window is destroyed first and the controls
    // come back only after it has gone.
    desk::common::WaitWindowScope wait;
    work();
}

void PortalForm::focusField(LoginField field)
{
    if (field == LoginField::User)
        m_user->setFocus();
    else if (field == LoginField::Password)
        m_password->setFocus();
}

void PortalForm::showPhase(const QString &text)
{
    m_phase->setText(text);
    m_phase->show();
    QCoreApplication::processEvents();
}

void PortalForm::showProgress(int maximum)
{
    // The range is kept at least 1, so the bar is never indeterminate; for example,
    // showProgress(0) gives range 0..1 at value 0.
    m_progress->setRange(0, qMax(maximum, 1));
    m_progress->setValue(0);
    m_progress->show();
    QCoreApplication::processEvents();
}

void PortalForm::advanceProgress()
{
    // Clamped so that extra advances leave the bar full rather than setting a value outside its
    // range.
    m_progress->setValue(qMin(m_progress->value() + 1, m_progress->maximum()));
    QCoreApplication::processEvents();
}

void PortalForm::saveProperties(desk::common::FormStorage &storage)
{
    storage.setValue(kUserKey, m_user->text());
}

void PortalForm::restoreProperties(desk::common::FormStorage &storage)
{
    m_user->setText(storage.value(kUserKey).toString());
    // Only a remembered name arms the focus hand-off; with an empty field the focus stays there
    // for typing.
    m_handOnFocus = !m_user->text().isEmpty();
}

void PortalForm::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Enter or Return confirms; with a modifier the key goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        desk::common::runGuarded([this] { ButtonConfermaClick(); });
        return;
    }
    ChildForm::keyPressEvent(event);
}

bool PortalForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_user && event->type() == QEvent::FocusIn && m_handOnFocus) {
        m_handOnFocus = false;
        // Queued, so the password takes the focus after this FocusIn has been delivered rather
        // than in the middle of it.
        QMetaObject::invokeMethod(
            m_password, [this] { m_password->setFocus(); }, Qt::QueuedConnection);
    }
    // The event is not consumed: the user field still receives its FocusIn.
    return ChildForm::eventFilter(watched, event);
}

} // namespace outbound::portal
