/*
 * Password dialog. The user types into a masked field, and Conferma compares the typed text with
 * m_expectedPassword through matches. A match closes the dialog with Accepted; anything else
 * closes it with Rejected, the same result as Annulla. The fixed-size layout sizes the window from
 * its contents, and the window is centred on the screen each time it is shown.
 */
#include "desk/common/TFormPassword.h"

#include "desk/common/WindowLook.h"
#include "desk/common/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace desk::common {

namespace {

char16_t foldAsciiLetter(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

} // namespace

TFormPassword::TFormPassword(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FormPassword"));
    applyWindowLook(this);

    auto *label = new QLabel(QStringLiteral("&Parola Chiave:"), this);
    label->setObjectName(QStringLiteral("LabelPassword"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("EditPassword"));
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    m_edit->setMinimumWidth(170);
    // The buddy link lets the label's "&P" mnemonic (Alt+P) move focus to the field.
    label->setBuddy(m_edit);

    auto *confirmButton = new QPushButton(QStringLiteral("Conferma"), this);
    confirmButton->setObjectName(QStringLiteral("ButtonConferma"));
    confirmButton->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    cancelButton->setObjectName(QStringLiteral("ButtonAnnulla"));
    connect(confirmButton, &QPushButton::clicked, this, &TFormPassword::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *entry = new QHBoxLayout;
    entry->addWidget(label);
    entry->addWidget(m_edit, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take exactly its layout's size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_edit->setFocus();
}

bool TFormPassword::matches(const QString &typed, const QString &expected)
{
    // Lengths are compared first, in UTF-16 units. Then only A–Z are folded, so "Abc" matches
    // "aBC", but "È" does not match "è".
    if (typed.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (foldAsciiLetter(typed[i].unicode()) != foldAsciiLetter(expected[i].unicode()))
            return false;
    }
    return true;
}

void TFormPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is centred on every show, after the base class has handled the event.
    centreOnScreen(this);
}

void TFormPassword::confirm()
{
    done(matches(m_edit->text(), m_expectedPassword) ? Accepted : Rejected);
}

} // namespace desk::common
