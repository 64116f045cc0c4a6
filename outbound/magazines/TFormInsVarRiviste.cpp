/*
 * Builds the magazine editor and moves one magazine record between its widgets and the database
 * through an EditorSession. editMagazine loads a record, or a blank one, and showRecord puts it
 * into the widgets. ButtonConfermaClick reads the widgets back with readRecord, runs
 * MagazineChecks, and hands the record to store, which writes through the session and, on success,
 * passes the saved ID to the open magazine list through handOver. m_modified records the user's
 * edits, and canClose asks about them. m_loading stops the note's change signal from counting text
 * that the code itself loads.
 */
#include "outbound/magazines/TFormInsVarRiviste.h"

#include "outbound/magazines/MagazineStore.h"
#include "outbound/magazines/TFormGestioneRiviste.h"

#include "desk/common/AnotherInsertion.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/common/RecordGoneError.h"
#include "desk/common/SaveBeforeClose.h"
#include "desk/common/UpperCaseValidator.h"
#include "platform/db/Transaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace outbound::magazines {

namespace {

using desk::common::guarded;
using desk::common::prompter;

const QString kCaptionEdit = QStringLiteral("Modifica Rivista");
const QString kCaptionNew = QStringLiteral("Inserimento Rivista");

// Trimmed text through toInt, which yields 0 for empty or non-numeric text: " 12 " gives 12 and ""
// gives 0.
int wholeNumber(const QLineEdit *edit)
{
    return edit->text().trimmed().toInt();
}

} // namespace

TFormInsVarRiviste::TFormInsVarRiviste(QWidget *parent)
    : ChildForm(QStringLiteral("FormInsVarRiviste"), Placement::SizeAndPosition, {}, parent),
      m_session(desk::common::mainWindowServices().database(), QStringLiteral("RIVISTE"),
                QStringLiteral("ID"), MagazineStore::editorColumns(),
                {QStringLiteral("La rivista è stata modificata da un'altra postazione dopo che "
                                "è stata aperta in questa finestra."),
                 QStringLiteral("La rivista non esiste più: potrebbe essere stata eliminata da "
                                "un'altra postazione. Le modifiche non sono state memorizzate."),
                 QStringLiteral("La rivista non è stata salvata")})
{
    // Stays the new-magazine caption until editMagazine picks one from the magazine it loads.
    setWindowTitle(kCaptionNew);
    buildLayout();
    resize(428, 396);
}

// Every save is committed when made: what the session rolls back holds only reads.
TFormInsVarRiviste::~TFormInsVarRiviste() = default;

QLineEdit *TFormInsVarRiviste::addLine(int row, const QString &label, const char *objectName,
                                       int maxLength, QLabel **labelOut)
{
    // The cast relies on buildLayout having installed a QGridLayout on the form before any addLine
    // call.
    auto *grid = static_cast<QGridLayout *>(layout());
    auto *caption = new QLabel(label, this);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(objectName));
    // A maxLength of 0 or less leaves the line edit's default limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    // textEdited: the user's changes only, not those of editMagazine().
    connect(edit, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    // Only the description and email captions are kept, since setLabelRed marks only those two.
    if (labelOut)
        *labelOut = caption;
    return edit;
}

void TFormInsVarRiviste::buildLayout()
{
    auto *grid = new QGridLayout(this);
    m_description =
        addLine(0, QStringLiteral("Descrizione:"), "EditDescr", 50, &m_descriptionLabel);
    m_description->setValidator(new desk::common::UpperCaseValidator(m_description));
    m_phone = addLine(1, QStringLiteral("Telefono:"), "EditTelefono", 30);
    m_fax = addLine(2, QStringLiteral("Fax:"), "EditFax", 10);
    m_email = addLine(3, QStringLiteral("EMail:"), "EditEmail", 80, &m_emailLabel);
    m_contact = addLine(4, QStringLiteral("Referente:"), "EditReferente", 50);

    auto *noteLabel = new QLabel(QStringLiteral("Note da inserire in EMail:"), this);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("EditNote"));
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_note->setTabChangesFocus(true);
    noteLabel->setBuddy(m_note);
    grid->addWidget(noteLabel, 5, 0, 1, 2);
    grid->addWidget(m_note, 6, 0, 1, 2);
    grid->setRowStretch(6, 1);
    // Unlike textEdited, textChanged also fires for setPlainText, so loads bracketed by m_loading
    // are not counted as user changes.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_modified = true;
    });

    m_maxListings = addLine(7, QStringLiteral("N° Max. Annunci:"), "EditNAnnunci", 9);
    m_interval = addLine(8, QStringLiteral("Periodicità invio (in giorni):"), "EditPeriodicita", 9);
    for (QLineEdit *number : {m_maxListings, m_interval}) {
        // The range 0 to 999999999 matches the nine characters allowed by the field's length and
        // stays within int, so toInt in wholeNumber cannot overflow.
        number->setValidator(new QIntValidator(0, 999999999, number));
        number->setAlignment(Qt::AlignRight);
        number->setMaximumWidth(90);
    }

    m_confirm = new QPushButton(QStringLiteral("Conferma"), this);
    m_confirm->setObjectName(QStringLiteral("ButtonConferma"));
    m_cancel = new QPushButton(QStringLiteral("Annulla"), this);
    m_cancel->setObjectName(QStringLiteral("ButtonAnnulla"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 9, 0, 1, 2);
    connect(m_confirm, &QPushButton::clicked, this, guarded([this] { ButtonConfermaClick(); }));
    connect(m_cancel, &QPushButton::clicked, this, guarded([this] { close(); }));
}

void TFormInsVarRiviste::editMagazine(int magazineId)
{
    std::optional<MagazineRecord> magazine;
    // Clears whatever an earlier magazine left in the session, so a new magazine or a failed load
    // starts with nothing remembered.
    m_session.forget();
    if (magazineId > 0) {
        // Before the load: a change another seat makes in between is then asked about at the
        // save, never overwritten unseen.
        m_session.remember(magazineId);
        magazine = MagazineStore(m_session.transaction()).load(magazineId);
        if (!magazine) {
            prompter().error(windowTitle(),
                             QStringLiteral("La rivista richiesta non esiste più: potrebbe "
                                            "essere stata eliminata da un'altra postazione."));
            // A vanished magazine turns the form into a new-magazine form: the caption becomes
            // "Inserimento Rivista" and m_magazineId becomes 0, so Conferma inserts.
            magazineId = 0;
        }
    }
    // Undoes the remember made before the failed load.
    if (!magazine)
        m_session.forget();
    // With no magazine, a default-constructed record clears every field.
    showRecord(magazine.value_or(MagazineRecord{}));
    setWindowTitle(magazineId > 0 ? kCaptionEdit : kCaptionNew);
    // Set after showRecord; readRecord and store use it to choose between insert and update.
    m_magazineId = magazineId;
    m_modified = false;
    setLabelRed(m_descriptionLabel, false);
    setLabelRed(m_emailLabel, false);
    m_description->setFocus(Qt::OtherFocusReason);
}

void TFormInsVarRiviste::showRecord(const MagazineRecord &m)
{
    // QLineEdit::setText emits no textEdited, but setPlainText does emit textChanged, so the flag
    // matters only for the note.
    m_loading = true;
    m_description->setText(desk::common::upperCaseText(m.description));
    m_phone->setText(m.phone);
    m_fax->setText(m.fax);
    m_email->setText(m.email);
    m_contact->setText(m.contact);
    m_note->setPlainText(m.note);
    m_maxListings->setText(QString::number(m.maxListings));
    m_interval->setText(QString::number(m.interval));
    m_loading = false;
}

MagazineRecord TFormInsVarRiviste::readRecord() const
{
    MagazineRecord m;
    m.id = m_magazineId;
    m.description = desk::common::upperCaseText(m_description->text());
    m.phone = m_phone->text();
    m.fax = m_fax->text();
    m.email = m_email->text();
    m.contact = m_contact->text();
    m.note = m_note->toPlainText();
    m.maxListings = wholeNumber(m_maxListings);
    m.interval = wholeNumber(m_interval);
    return m;
}

void TFormInsVarRiviste::setLabelRed(QLabel *label, bool red)
{
    QPalette p = label->palette();
    // false restores the form's own text colour rather than a fixed one.
    p.setColor(QPalette::WindowText, red ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    label->setPalette(p);
}

desk::common::SaveOutcome TFormInsVarRiviste::store(const MagazineRecord &magazine)
{
    // When m_magazineId is 0, insert returns the new ID. Otherwise update runs, and a false result
    // (the row is gone) throws RecordGoneError, so the stored ID is returned only when the row was
    // really written.
    const auto write = [&](platform::db::Transaction &transaction) {
        MagazineStore store(transaction);
        if (m_magazineId == 0)
            return store.insert(magazine);
        if (!store.update(m_magazineId, magazine))
            throw desk::common::RecordGoneError();
        return m_magazineId;
    };
    // The session receives the current ID, the caption for its messages, the write, and handOver,
    // which it calls with the saved ID.
    const desk::common::SaveOutcome outcome = m_session.save(
        m_magazineId, windowTitle(), write, [this](int savedId) { handOver(savedId); });
    if (outcome == desk::common::SaveOutcome::Reloaded)
        editMagazine(m_magazineId); // the other seat's version, this window's changes dropped
    return outcome;
}

void TFormInsVarRiviste::handOver(int savedId)
{
    TFormGestioneRiviste::magazineSaved(savedId);
}

void TFormInsVarRiviste::ButtonConfermaClick()
{
    const MagazineRecord magazine = readRecord();
    const std::optional<MagazineCheckFailure> failure = MagazineChecks::checkForSave(magazine);
    // Both labels are reset first, so only the field of the current failure is left red.
    setLabelRed(m_descriptionLabel, false);
    setLabelRed(m_emailLabel, false);
    if (failure) {
        // Any failure not on Description is shown on the email field and its label.
        const bool onName = failure->field == MagazineField::Description;
        prompter().error(windowTitle(), failure->message);
        setLabelRed(onName ? m_descriptionLabel : m_emailLabel, true);
        (onName ? m_description : m_email)->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (store(magazine) != desk::common::SaveOutcome::Saved)
        return;
    m_modified = false;
    // store does not update m_magazineId after an insert, so it is still 0 there and this branch
    // runs only after a change.
    if (m_magazineId > 0) {
        close();
        return;
    }
    if (desk::common::askAnotherInsertion(
            this, QStringLiteral("La rivista è stata inserita correttamente.")))
        editMagazine(0);
    else
        close();
}

bool TFormInsVarRiviste::canClose()
{
    if (!m_modified)
        return true;
    // The save offered here is the same Conferma path, with its checks and messages.
    return desk::common::askSaveBeforeClose(this, [this] { ButtonConfermaClick(); });
}

} // namespace outbound::magazines
