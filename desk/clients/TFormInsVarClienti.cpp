/*
 * Lets the user create or edit a row of CLIENTI, checking it for duplicates both when a changed
 * field is left and on save. editClient loads the row, or clears the form for a new client, and
 * resets the change tracking. Each line edit's textChanged marks the form modified and, outside
 * loading, records its field in m_changedFields; the focus-out filter uses that set to queue
 * checkOnExit. save runs the full ClientChecks, then lets m_session write the row and deal with a
 * change made from another seat. On success, handOver passes the client to SavedRecords and then
 * closes the form or offers another insertion. canClose asks to save while m_modified is set.
 */
#include "desk/clients/TFormInsVarClienti.h"

#include "desk/clients/ClientChecks.h"
#include "desk/clients/ClientStore.h"
#include "desk/clients/DuplicateChecker.h"
#include "desk/common/AnotherInsertion.h"
#include "desk/common/ClientSaveReceiver.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/common/RecordGoneError.h"
#include "desk/common/SaveBeforeClose.h"
#include "desk/common/UpperCaseValidator.h"
#include "desk/searches/SavedRecords.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace desk::clients {

namespace {

using desk::common::guarded;
using desk::common::prompter;
using desk::common::runGuarded;

const QString kCaptionNew = QStringLiteral("Inserimento Clienti");
const QString kCaptionEdit = QStringLiteral("Modifica Cliente");

// The balloon of the SMS boxes stays this long unless a box is unchecked.
constexpr int kSmsHintMs = 15000;
// A field refused when it is left takes the focus back after this delay, so that the focus
// change the user started has ended first.
constexpr int kRefocusDelayMs = 100;

// The text uses "\r" as its line break: it is HTML-escaped first, so its quotes show literally,
// then each "\r" becomes "<br>" under a bold heading.
QString smsHintHtml()
{
    const QString text =
        QStringLiteral("Il numero di cellulare per l'invio di SMS può avere il prefisso "
                       "internazionale,\rnel qual caso deve iniziare con il carattere \"+\"."
                       "\r\rSe il numero NON inizia con \"+\", si presuppone che sia un numero "
                       "di un gestore italiano e verrà usato come tale.");
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    return QStringLiteral("<b>Informazioni sul Numero per l'Invio di SMS</b><br><br>") + html;
}

// Both the main Return key and the keypad Enter count.
bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The fields checked for duplicates when they are left.
constexpr ClientField kCheckedOnExit[] = {ClientField::Descr, ClientField::Telefono1,
                                          ClientField::Telefono2, ClientField::Telefono3,
                                          ClientField::Email};

// The columns the editor writes, which the check against other seats compares.
QStringList savedColumns()
{
    return {QStringLiteral("DESCR"),       QStringLiteral("TELEFONO1"),
            QStringLiteral("TELEFONO2"),   QStringLiteral("TELEFONO3"),
            QStringLiteral("TEL_X_SMS"),   QStringLiteral("FAX"),
            QStringLiteral("EMAIL"),       QStringLiteral("SITO_WEB"),
            QStringLiteral("INDIRIZZO"),   QStringLiteral("CAP"),
            QStringLiteral("CITTA"),       QStringLiteral("PROV"),
            QStringLiteral("PARTITA_IVA"), QStringLiteral("CODICE_FISCALE"),
            QStringLiteral("REFERENTE"),   QStringLiteral("PROPRIETARIO"),
            QStringLiteral("NOTE")};
}

// The focus changes that "leave" a field: not those of a message box or a menu popping up,
// nor a field given the focus by the program.
bool leavesField(Qt::FocusReason reason)
{
    // Tab, Backtab, mouse and shortcut moves are the user's; OtherFocusReason, which focusLater,
    // checkOnExit, save and editClient all use, is not, so giving the focus back to a refused
    // field does not itself start a check.
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
}

} // namespace

// The session gets the table, its key column, the columns it compares against other seats, and
// three messages, in order: changed elsewhere, row gone, not saved.
TFormInsVarClienti::TFormInsVarClienti(QWidget *parent)
    : ChildForm(QStringLiteral("FormInsVarClienti"), Placement::SizeAndPosition, {}, parent),
      m_session(desk::common::mainWindowServices().database(), QStringLiteral("CLIENTI"),
                QStringLiteral("ID_CLIENTE"), savedColumns(),
                {QStringLiteral("Il cliente è stato modificato da un'altra postazione dopo che "
                                "è stato aperto in questa finestra."),
                 QStringLiteral("Il cliente non esiste più: potrebbe essere stato eliminato da "
                                "un'altra postazione. Le modifiche non sono state memorizzate."),
                 QStringLiteral("Il cliente non è stato salvato")})
{
    // Escape closes the form from the text fields only (see eventFilter).
    setClosesOnEscape(false);
    setWindowTitle(kCaptionNew);
    buildLayout();
    resize(620, 500);

    // Single-shot, so a second refusal before it fires restarts the delay, and only the latest
    // m_focusTarget receives the focus.
    m_timerAssegnaFocus = new QTimer(this);
    m_timerAssegnaFocus->setObjectName(QStringLiteral("TimerAssegnaFocus"));
    m_timerAssegnaFocus->setSingleShot(true);
    m_timerAssegnaFocus->setInterval(kRefocusDelayMs);
    connect(m_timerAssegnaFocus, &QTimer::timeout, this, [this] {
        // Guards the case where the timer fires before any target was set.
        if (m_focusTarget)
            m_focusTarget->setFocus(Qt::OtherFocusReason);
    });
}

// Every save is committed when it is made: what the session rolls back holds only reads.
TFormInsVarClienti::~TFormInsVarClienti() = default;

// Each edit is registered in m_edits under its field and filtered here for Enter, Escape and
// focus-out. textChanged always sets m_modified but adds the field to m_changedFields only outside
// showRecord's loading, so loaded values are never checked as if typed.
QLineEdit *TFormInsVarClienti::addLineEdit(ClientField field, const char *objectName, int maxLength,
                                           bool upperCase)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setMaxLength(maxLength);
    // The validator upper-cases typed text; showRecord relies on its presence to know which fields
    // to upper-case itself.
    if (upperCase)
        edit->setValidator(new common::UpperCaseValidator(edit));
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, field] {
        m_modified = true;
        if (!m_loading)
            m_changedFields.insert(field);
    });
    m_edits[field] = edit;
    return edit;
}

void TFormInsVarClienti::buildLayout()
{
    auto label = [this](const QString &text, const char *name, bool bold = false) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        return l;
    };

    m_labelDescr = label(QStringLiteral("Cognome e Nome o Ragione Sociale:"), "LabelDescr", true);
    m_labelTelefoni = label(QStringLiteral("Telefoni:"), "LabelTelefoni", true);
    m_labelEmail = label(QStringLiteral("EMail:"), "LabelEmail", true);
    m_labelSms = label(QStringLiteral("SMS"), "LabelSMS");
    // Filtered so that a double-click on the label clears the three SMS boxes.
    m_labelSms->installEventFilter(this);

    // Length limits per field, e.g. 5 characters for the CAP and 2 for the province.
    addLineEdit(ClientField::Descr, "EditDescr", 128, true);
    addLineEdit(ClientField::Telefono1, "EditTelefono1", 64, false);
    addLineEdit(ClientField::Telefono2, "EditTelefono2", 64, false);
    addLineEdit(ClientField::Telefono3, "EditTelefono3", 64, false);
    addLineEdit(ClientField::Fax, "EditFax", 64, false);
    addLineEdit(ClientField::Email, "EditEmail", 128, false);
    addLineEdit(ClientField::SitoWeb, "EditSitoWeb", 128, false);
    addLineEdit(ClientField::Indirizzo, "EditIndirizzo", 128, false);
    addLineEdit(ClientField::Cap, "EditCAP", 5, true);
    addLineEdit(ClientField::Citta, "EditCitta", 128, false);
    addLineEdit(ClientField::Prov, "EditProv", 2, true);
    addLineEdit(ClientField::PartitaIva, "EditPartitaIVA", 11, true);
    addLineEdit(ClientField::CodiceFiscale, "EditCodiceFiscale", 16, true);
    addLineEdit(ClientField::Referente, "EditReferente", 128, false);

    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("EditNote"));
    m_note->installEventFilter(this);
    // The notes set m_modified only, never m_changedFields, so they are not checked when left.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] { m_modified = true; });

    // toggled marks the form modified for every change, including the program's; clicked comes
    // only from the user, so the one-box rule and the balloon follow clicks alone.
    for (int i = 0; i < 3; ++i) {
        m_sms[i] = new QCheckBox(this);
        m_sms[i]->setObjectName(QStringLiteral("EditSMS%1").arg(i + 1));
        connect(m_sms[i], &QCheckBox::toggled, this, [this] { m_modified = true; });
        connect(m_sms[i], &QCheckBox::clicked, this,
                [this, i](bool checked) { smsClicked(i + 1, checked); });
    }
    m_proprietario = new QCheckBox(QStringLiteral("Proprietario"), this);
    m_proprietario->setObjectName(QStringLiteral("EditProprietario"));
    connect(m_proprietario, &QCheckBox::toggled, this, [this] { m_modified = true; });

    // The three phones share one label, so a failure on any phone turns "Telefoni:" red. Note has
    // a label entry, so labelOf works for it too.
    m_labels[ClientField::Descr] = m_labelDescr;
    m_labels[ClientField::Telefono1] = m_labelTelefoni;
    m_labels[ClientField::Telefono2] = m_labelTelefoni;
    m_labels[ClientField::Telefono3] = m_labelTelefoni;
    m_labels[ClientField::Email] = m_labelEmail;
    m_labels[ClientField::Fax] = label(QStringLiteral("Fax:"), "LabelFax");
    m_labels[ClientField::SitoWeb] = label(QStringLiteral("Sito Web:"), "LabelSitoWeb");
    m_labels[ClientField::Indirizzo] = label(QStringLiteral("Indirizzo:"), "LabelIndirizzo");
    m_labels[ClientField::Cap] = label(QStringLiteral("CAP:"), "LabelCAP");
    m_labels[ClientField::Citta] = label(QStringLiteral("Città:"), "LabelCitta");
    m_labels[ClientField::Prov] = label(QStringLiteral("Provincia:"), "LabelProv");
    m_labels[ClientField::PartitaIva] = label(QStringLiteral("Partita IVA:"), "LabelPartitaIVA");
    m_labels[ClientField::CodiceFiscale] =
        label(QStringLiteral("Codice Fiscale:"), "LabelCodiceFiscale");
    m_labels[ClientField::Referente] = label(QStringLiteral("Referente:"), "LabelReferente");
    m_labels[ClientField::Note] = label(QStringLiteral("Note:"), "LabelNote");

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    int row = 0;
    grid->addWidget(m_labelDescr, row, 0);
    grid->addWidget(m_edits[ClientField::Descr], row, 1, 1, 3);
    ++row;
    grid->addWidget(m_labelSms, row, 2, Qt::AlignHCenter | Qt::AlignBottom);
    ++row;
    grid->addWidget(m_labelTelefoni, row, 0);
    const ClientField phones[3] = {ClientField::Telefono1, ClientField::Telefono2,
                                   ClientField::Telefono3};
    // Each phone row carries its SMS box in column 2, under the "SMS" label placed on the row
    // above.
    for (int i = 0; i < 3; ++i, ++row) {
        grid->addWidget(m_edits[phones[i]], row, 1);
        grid->addWidget(m_sms[i], row, 2, Qt::AlignHCenter);
    }
    auto addRow = [&](ClientField field) {
        grid->addWidget(m_labels[field], row, 0);
        grid->addWidget(m_edits[field], row, 1, 1, 3);
        ++row;
    };
    addRow(ClientField::Fax);
    addRow(ClientField::Email);
    addRow(ClientField::SitoWeb);
    addRow(ClientField::Indirizzo);

    auto *place = new QHBoxLayout;
    m_edits[ClientField::Cap]->setFixedWidth(60);
    place->addWidget(m_edits[ClientField::Cap]);
    place->addSpacing(12);
    place->addWidget(m_labels[ClientField::Citta]);
    place->addWidget(m_edits[ClientField::Citta], 1);
    place->addSpacing(12);
    place->addWidget(m_labels[ClientField::Prov]);
    m_edits[ClientField::Prov]->setFixedWidth(36);
    place->addWidget(m_edits[ClientField::Prov]);
    grid->addWidget(m_labels[ClientField::Cap], row, 0);
    grid->addLayout(place, row, 1, 1, 3);
    ++row;

    auto *tax = new QHBoxLayout;
    m_edits[ClientField::PartitaIva]->setFixedWidth(110);
    tax->addWidget(m_edits[ClientField::PartitaIva]);
    tax->addSpacing(12);
    tax->addWidget(m_labels[ClientField::CodiceFiscale]);
    m_edits[ClientField::CodiceFiscale]->setFixedWidth(150);
    tax->addWidget(m_edits[ClientField::CodiceFiscale]);
    tax->addStretch(1);
    grid->addWidget(m_labels[ClientField::PartitaIva], row, 0);
    grid->addLayout(tax, row, 1, 1, 3);
    ++row;

    addRow(ClientField::Referente);
    grid->addWidget(m_labels[ClientField::Note], row, 0, Qt::AlignTop);
    grid->addWidget(m_note, row, 1, 1, 3);
    grid->setRowStretch(row, 1);
    ++row;
    grid->addWidget(m_proprietario, row, 1);
    grid->setColumnStretch(1, 1);

    m_buttonConferma = new QPushButton(QStringLiteral("Conferma"), this);
    m_buttonConferma->setObjectName(QStringLiteral("ButtonConferma"));
    m_buttonAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    m_buttonAnnulla->setObjectName(QStringLiteral("ButtonAnnulla"));
    // A click on a button does not take the focus, so that it does not count as leaving the
    // field: the save runs the same checks, and "Annulla" must not ask about the field.
    m_buttonConferma->setFocusPolicy(Qt::TabFocus);
    m_buttonAnnulla->setFocusPolicy(Qt::TabFocus);
    // The save runs through guarded, so a thrown error in it is handled there instead of escaping
    // the click.
    connect(m_buttonConferma, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(m_buttonAnnulla, &QPushButton::clicked, this, [this] { close(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_buttonConferma);
    buttons->addWidget(m_buttonAnnulla);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid, 1);
    outer->addLayout(buttons);
}

QLabel *TFormInsVarClienti::labelOf(ClientField field) const
{
    return m_labels.at(field);
}

// The notes are a QPlainTextEdit and are not in m_edits, so they are answered separately.
QWidget *TFormInsVarClienti::editorOf(ClientField field) const
{
    if (field == ClientField::Note)
        return m_note;
    return m_edits.at(field);
}

void TFormInsVarClienti::setLabelRed(QLabel *label, bool red)
{
    QPalette p = label->palette();
    // Unmarking uses the form's own WindowText colour, so the label returns to the normal look of
    // the form.
    p.setColor(QPalette::WindowText, red ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    label->setPalette(p);
}

void TFormInsVarClienti::resetLabels()
{
    for (const auto &[field, label] : m_labels)
        setLabelRed(label, false);
}

void TFormInsVarClienti::markFailure(const ClientCheckFailure &failure)
{
    for (const ClientField field : failure.redFields)
        setLabelRed(labelOf(field), true);
}

// Used when a field must wait for the user's focus change to finish before it takes the focus
// back.
void TFormInsVarClienti::focusLater(QWidget *widget)
{
    m_focusTarget = widget;
    m_timerAssegnaFocus->start();
}

// Every line edit's text is copied by field, then the notes and the flags are added.
ClientRecord TFormInsVarClienti::readRecord() const
{
    ClientRecord client;
    for (const auto &[field, edit] : m_edits)
        client.text(field) = edit->text();
    client.note = m_note->toPlainText();
    // The first checked box gives the number, e.g. only the second checked gives 2, and none gives
    // 0; smsClicked keeps at most one checked.
    client.telXSms = m_sms[0]->isChecked()   ? 1
                     : m_sms[1]->isChecked() ? 2
                     : m_sms[2]->isChecked() ? 3
                                             : 0;
    client.proprietario = m_proprietario->isChecked();
    return client;
}

void TFormInsVarClienti::showRecord(const ClientRecord &client)
{
    // m_loading is true for the rest of this call and restored on return, so the textChanged
    // handlers record no changed field.
    const QScopedValueRollback loading(m_loading, true);
    for (const auto &[field, edit] : m_edits) {
        // Text set by the program does not pass the validator: the capitals are given here,
        // as the edit would show them typed.
        const bool upper = edit->validator() != nullptr;
        edit->setText(upper ? common::upperCaseText(client.text(field)) : client.text(field));
    }
    m_note->setPlainText(client.note);
    for (int i = 0; i < 3; ++i)
        m_sms[i]->setChecked(client.telXSms == i + 1);
    m_proprietario->setChecked(client.proprietario);
}

void TFormInsVarClienti::clearSmsBoxes()
{
    for (QCheckBox *box : m_sms)
        box->setChecked(false);
    QToolTip::hideText();
}

void TFormInsVarClienti::editClient(int clientId)
{
    // Also hides any SMS balloon left from the previous client.
    clearSmsBoxes();
    std::optional<ClientRecord> client;
    // The previous client is forgotten first, so a new client (0) carries no remembered row into
    // the save.
    m_session.forget();
    if (clientId != 0) {
        // Before the load: a change another seat makes in between is then asked about at the
        // save, never overwritten unseen.
        m_session.remember(clientId);
        client = ClientStore(m_session.transaction()).load(clientId);
        if (!client) {
            prompter().error(windowTitle(),
                             QStringLiteral("Il cliente richiesto non esiste più: potrebbe "
                                            "essere stato eliminato da un'altra postazione."));
            // A vanished client falls back to an empty form for a new client.
            clientId = 0;
        }
    }
    showRecord(client.value_or(ClientRecord{}));
    setWindowTitle(clientId != 0 ? kCaptionEdit : kCaptionNew);
    m_clientId = clientId;
    // Cleared after showRecord, whose setText calls have just set m_modified through textChanged.
    m_modified = false;
    m_changedFields.clear();
    resetLabels();
    // OtherFocusReason, so this does not count as leaving a field.
    m_edits.at(ClientField::Descr)->setFocus(Qt::OtherFocusReason);
}

void TFormInsVarClienti::smsClicked(int number, bool checked)
{
    // `number` runs from 1 to 3, matching telXSms.
    QCheckBox *box = m_sms[number - 1];
    if (!checked) {
        QToolTip::hideText();
        return;
    }
    // The other boxes are unchecked by the program, which does not emit clicked, so this does not
    // recurse; their toggled still marks the form modified.
    for (QCheckBox *other : m_sms) {
        if (other != box)
            other->setChecked(false);
    }
    // The balloon appears at the box's centre and stays for kSmsHintMs, 15 seconds, unless the box
    // is unchecked.
    QToolTip::showText(box->mapToGlobal(box->rect().center()), smsHintHtml(), box, QRect(),
                       kSmsHintMs);
}

bool TFormInsVarClienti::holdsFocus() const
{
    // False when the form is hidden or the focus has gone to another window, e.g. while closing.
    const QWidget *focus = QApplication::focusWidget();
    return isVisible() && focus && isAncestorOf(focus);
}

void TFormInsVarClienti::checkOnExit(ClientField field)
{
    // Not on the way out of the window, and not for a value the user has not changed.
    if (!holdsFocus() || !m_changedFields.contains(field))
        return;
    // The field is taken out before the check and put back only on failure, so a passing value is
    // not checked again until it changes.
    m_changedFields.erase(field);
    DuplicateChecker duplicates(m_session.transaction());
    ClientChecks checks(duplicates);
    // m_clientId is passed so the client being edited is not counted against itself.
    const std::optional<ClientCheckFailure> failure =
        checks.checkOnExit(field, readRecord(), m_clientId);
    QLabel *label = labelOf(field);
    if (!failure) {
        setLabelRed(label, false);
        return;
    }
    setLabelRed(label, true);
    // Still the user's duplicate: leaving the field again asks again.
    m_changedFields.insert(field);
    prompter().error(windowTitle(), failure->message);
    QWidget *editor = editorOf(field);
    // The failure chooses between taking the focus back at once and after kRefocusDelayMs.
    if (failure->refocusAtOnce)
        editor->setFocus(Qt::OtherFocusReason);
    else
        focusLater(editor);
}

void TFormInsVarClienti::save()
{
    const ClientRecord client = readRecord();
    // The check for the save reads on the same session transaction that the exit checks use.
    DuplicateChecker duplicates(m_session.transaction());
    ClientChecks checks(duplicates);
    const std::optional<ClientCheckFailure> failure = checks.checkForSave(client, m_clientId);
    // All labels are reset first, so red marks from an earlier failure vanish and only this
    // failure's fields turn red.
    resetLabels();
    if (failure) {
        markFailure(*failure);
        prompter().error(windowTitle(), failure->message);
        // The focus goes to the field the failure names, which may differ from the fields it marks
        // red.
        editorOf(failure->focus)->setFocus(Qt::OtherFocusReason);
        return;
    }

    // Decided before the save, because handOver may later change m_clientId.
    const bool inserted = m_clientId == 0;
    const auto store = [&](platform::db::Transaction &transaction) {
        ClientStore store(transaction);
        if (inserted)
            return store.insert(client);
        // update returning false means the row is gone; the exception lets the session handle it
        // as such.
        if (!store.update(m_clientId, client))
            throw common::RecordGoneError();
        return m_clientId;
    };
    // Clearing m_changedFields stops exit checks already queued from running on the saved values.
    const auto handOverSaved = [&](int savedId) {
        m_changedFields.clear();
        handOver(client, savedId, inserted);
    };
    // Only Reloaded needs work here; a successful save has already been handed over through
    // handOverSaved.
    switch (m_session.save(m_clientId, windowTitle(), store, handOverSaved)) {
    case common::SaveOutcome::Reloaded:
        // The other seat's version, in place of what was typed here.
        editClient(m_clientId);
        return;
    case common::SaveOutcome::Saved:
    case common::SaveOutcome::Cancelled:
    case common::SaveOutcome::Failed:
        return;
    }
}

void TFormInsVarClienti::handOver(const ClientRecord &client, int savedId, bool inserted)
{
    // clientSaved may end up closing or deleting this form, so the pointer is checked before any
    // member is touched.
    QPointer<TFormInsVarClienti> self(this);
    const bool givenToAnEditor =
        searches::SavedRecords::clientSaved({savedId, client.descr, inserted});
    if (!self)
        return;
    // A new client that an open listing or request editor now holds: this form closes.
    if (givenToAnEditor)
        m_clientId = savedId;
    m_modified = false;
    if (m_clientId != 0) {
        close();
        return;
    }
    // A new client that no editor took: Yes clears the form for another insertion, No closes it.
    if (desk::common::askAnotherInsertion(
            this, QStringLiteral("Il cliente è stato inserito correttamente.")))
        editClient(0);
    else
        close();
}

bool TFormInsVarClienti::canClose()
{
    // An unmodified form closes without asking.
    if (!m_modified)
        return true;
    // The save offered here is the normal save, with all its checks.
    return desk::common::askSaveBeforeClose(this, [this] { save(); });
}

bool TFormInsVarClienti::eventFilter(QObject *watched, QEvent *event)
{
    // Events for the SMS label: a double-click clears the boxes and is consumed, and everything
    // else goes on to the base class.
    if (watched == m_labelSms) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            clearSmsBoxes();
            return true;
        }
        return ChildForm::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // In the CAP field, Enter and Escape without modifiers are consumed and do nothing;
        // elsewhere they save or close.
        const bool isCap = watched == m_edits.at(ClientField::Cap);
        if (isEnter(key) && key->modifiers() == Qt::NoModifier) {
            // runGuarded, because a key press handled here is not a connection wrapped by guarded.
            if (!isCap)
                runGuarded([this] { save(); });
            return true;
        }
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            if (!isCap)
                close();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto *focus = static_cast<QFocusEvent *>(event);
        // Only a user's move out of a changed checked field queues a check; the notes and
        // unchanged fields queue none.
        if (leavesField(focus->reason())) {
            for (const ClientField field : kCheckedOnExit) {
                if (watched == m_edits.at(field) && m_changedFields.contains(field)) {
                    // After the focus has moved on: a message box shown from inside the
                    // focus change would come in the middle of it.
                    QMetaObject::invokeMethod(this, guarded([this, field] { checkOnExit(field); }),
                                              Qt::QueuedConnection);
                }
            }
        }
    }
    // Every event not consumed above, key and focus events included, still goes on to the base
    // class.
    return ChildForm::eventFilter(watched, event);
}

} // namespace desk::clients
