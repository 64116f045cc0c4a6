/*
 * Options dialog that edits the agency row, the next listing reference and the backup copy, all
 * within one transaction owned by the window. The constructor builds the buttons and the VAT
 * timer, then wire() connects the page widgets and load() fills them and records what was shown.
 * "Conferma" runs the checks and then save(), which writes the row and the reference under a
 * savepoint and commits. Any other way of closing, and the destructor too, rolls the transaction
 * back. While a backup runs, a flag blocks confirm, close and a second backup.
 */
#include "desk/options/TFormOpzioni.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/FormStorage.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/ProgramFolders.h"
#include "desk/common/ProgressScope.h"
#include "desk/common/Prompter.h"
#include "desk/common/TFormAttesa.h"
#include "desk/common/WindowLook.h"
#include "desk/common/WindowPlacement.h"
#include "desk/options/BackupRun.h"
#include "desk/options/OptionsPages.h"
#include "desk/options/OptionsStore.h"
#include "desk/options/PartitaIva.h"
#include "desk/options/ReferenceSpinBox.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include "BuildSettings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace desk::options {

namespace {

using common::guarded;
using common::prompter;

// Key under which FormStorage keeps this window's saved values.
constexpr const char *kStoragePath = "FormOpzioni";
// Name of the stored value that holds the backup folder between sessions; it lives in FormStorage,
// not in the database.
constexpr const char *kBackupFolderValue = "EditPercorsoBackup";
// Button id of the second SMS route in the radio group; id 0 is the first route.
constexpr int kGatewayRoute = 1;

// Fits a generator value into the spin box's int range. Example: 0 shows as 1, and a value above
// INT_MAX shows as INT_MAX.
int spinValue(qint64 reference)
{
    return int(std::clamp<qint64>(reference, 1, INT_MAX));
}

// Folder part of a path, cut at the last slash or backslash. Example: "C:\data\agency.fdb" gives
// "C:\data"; a name with no separator gives an empty string; "/x.fdb" gives "/", kept by the qMax
// with 1.
QString folderOfName(const QString &name)
{
    const qsizetype at =
        qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return at < 0 ? QString() : name.left(qMax<qsizetype>(at, 1));
}

} // namespace

OptionsFolders OptionsFolders::current()
{
    return {common::programFolder(), common::mainWindowServices().photoFolder()};
}

// The transaction is made here, before load() reads anything, so the read and the later save share
// it.
TFormOpzioni::TFormOpzioni(const OptionsFolders &folders, QWidget *parent)
    : QDialog(parent), m_folders(folders), m_database(common::mainWindowServices().database()),
      m_transaction(std::make_unique<platform::db::Transaction>(m_database)),
      m_storage(std::make_unique<common::FormStorage>(QString::fromLatin1(kStoragePath)))
{
    setObjectName(QStringLiteral("FormOpzioni"));
    setWindowTitle(QStringLiteral("Gestione Opzioni"));
    common::applyWindowLook(this);

    m_pages = std::make_unique<OptionsPages>(this);
    auto *confirmButton = new QPushButton(QStringLiteral("Conferma"), this);
    confirmButton->setObjectName(QStringLiteral("ButtonConferma"));
    auto *exitButton = new QPushButton(QStringLiteral("Uscita"), this);
    exitButton->setObjectName(QStringLiteral("ButtonUscita"));
    // Turning auto-default off on every button that exists at this point, the pages' ones
    // included, keeps Enter in a field from pressing "Conferma" or "Uscita".
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    connect(confirmButton, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    connect(exitButton, &QPushButton::clicked, this, guarded([this] { reject(); }));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirmButton);
    buttons->addWidget(exitButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_pages->tabs, 1);
    layout->addLayout(buttons);
    resize(660, 580);

    // The single-shot timer shows the VAT refusal only after the focus change that triggered it
    // has finished, not from inside the focus-out event.
    m_timerFocus = new QTimer(this);
    m_timerFocus->setObjectName(QStringLiteral("TimerFocus"));
    m_timerFocus->setSingleShot(true);
    m_timerFocus->setInterval(kVatMessageDelayMs);
    connect(m_timerFocus, &QTimer::timeout, this, guarded([this] { showVatMessage(); }));

    // load() comes last so that the snapshot of the shown values is taken only after every widget,
    // the radio group included, has its final value.
    wire();
    load();
}

TFormOpzioni::~TFormOpzioni()
{
    // The rollback runs inside runGuarded because a destructor must not let a database error
    // escape.
    common::runGuarded([this] { dropChanges(); });
}

void TFormOpzioni::wire()
{
    OptionsPages &p = *m_pages;
    // Focus-out of the VAT field is caught in eventFilter to check and pad the number.
    p.editPartitaIva->installEventFilter(this);
    connect(p.buttonSfogliaLogo, &QToolButton::clicked, this, guarded([this] { browseLogo(); }));
    connect(p.editLogo, &QLineEdit::editingFinished, this, guarded([this] { showAgencyLogo(); }));
    connect(p.buttonRichiestaAssistenza, &QPushButton::clicked, this,
            guarded([this] { requestSupport(); }));
    // The connection's context is the edit itself, so it goes away with that edit; unchecking the
    // box hides the text again.
    const auto reveal = [](QCheckBox *check, QLineEdit *edit) {
        connect(check, &QCheckBox::toggled, edit, [edit](bool shown) {
            edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        });
    };
    reveal(p.checkMostraSmtpPassword, p.editSmtpPassword);
    reveal(p.checkMostraPasswordIngresso, p.editPasswordIngresso);
    // idToggled also fires for the button being unchecked; only the newly checked id changes the
    // SMS captions.
    connect(p.radioTipoSms, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            applySmsType(id);
    });
    connect(p.buttonSfogliaBackup, &QToolButton::clicked, this,
            guarded([this] { browseBackupFolder(); }));
    connect(p.buttonEffettuaCopia, &QPushButton::clicked, this, guarded([this] { makeBackup(); }));
}

void TFormOpzioni::load()
{
    OptionsStore store(*m_transaction);
    m_loadedRow = store.load();
    OptionsRecord record = OptionsRecord::fromRow(m_loadedRow.value_or(OptionsRow()));
    // A stored port of 0 is shown as 25. Because the snapshot is taken after this, the change
    // alone does not count as unsaved.
    if (record.smtpPort == 0)
        record.smtpPort = 25;
    fill(record);
    // With no row yet, the logo edit is empty and there is no picture to load.
    if (m_loadedRow)
        showAgencyLogo();

    OptionsPages &p = *m_pages;
    p.editPercorsoProgramma->setText(m_folders.program);
    // The data folder shown is taken from the database connection string, not from the options
    // row.
    p.editPercorsoDati->setText(folderOfName(m_database.settings().connectionString));
    p.editPercorsoFoto->setText(m_folders.photos);
    p.editPercorsoBackup->setText(
        m_storage->value(QString::fromLatin1(kBackupFolderValue)).toString());

    // The generator is read only once here; save() compares the spin box against this value to
    // tell whether the user moved it.
    m_referenceAtOpen = spinValue(store.nextReference());
    p.editProssimoRiferimento->setValue(int(m_referenceAtOpen));
    // Both hasUnsavedChanges() and shownRecord()'s fallback for AUTO_FORM depend on this snapshot.
    m_shownAtOpen = shownRecord();
}

void TFormOpzioni::fill(const OptionsRecord &r)
{
    OptionsPages &p = *m_pages;
    p.editRagioneSociale->setText(r.ragioneSociale);
    p.editIndirizzo->setText(r.indirizzo);
    p.editCap->setText(r.cap);
    p.editCitta->setText(r.citta);
    p.editProvincia->setText(r.provincia);
    p.editTelefono1->setText(r.telefono1);
    p.editTelefono2->setText(r.telefono2);
    p.editTelefono3->setText(r.telefono3);
    p.editCellulare->setText(r.cellulare);
    p.editEmail->setText(r.email);
    p.editSitoWeb->setText(r.sitoWeb);
    p.editPartitaIva->setText(r.partitaIva);
    p.editLogo->setText(r.logo);
    p.editSmtpServer->setText(r.smtpServer);
    p.editSmtpAccount->setText(r.smtpAccount);
    p.editSmtpPassword->setText(r.smtpPassword);
    p.editSmtpPorta->setValue(r.smtpPort);
    // A type with no matching radio leaves every radio as it is; applySmsType then also changes
    // nothing, since it knows only ids 0 and 1.
    if (QAbstractButton *radio = p.radioTipoSms->button(r.smsType))
        radio->setChecked(true);
    applySmsType(r.smsType);
    p.editSmsDomain->setText(r.smsDomain);
    p.editSmsAccount->setText(r.smsAccount);
    // Index -1 leaves the combo blank for an AUTO_FORM it has no item for.
    p.comboAutoForm->setCurrentIndex(
        r.autoForm >= 0 && r.autoForm < p.comboAutoForm->count() ? r.autoForm : -1);
    p.editPasswordIngresso->setText(r.startPassword);
    p.editOggettoEmail->setText(r.oggettoEmail);
    p.memoCorpoEmail->setPlainText(r.corpoEmail);
    p.editOggettoSms->setText(r.oggettoSms);
    p.memoCorpoSms->setPlainText(r.corpoSms);
    p.checkGeneraRiferimento->setChecked(r.generaRiferimento);
}

OptionsRecord TFormOpzioni::shownRecord() const
{
    const OptionsPages &p = *m_pages;
    OptionsRecord r;
    r.ragioneSociale = p.editRagioneSociale->text();
    r.indirizzo = p.editIndirizzo->text();
    r.cap = p.editCap->text();
    r.citta = p.editCitta->text();
    r.provincia = p.editProvincia->text();
    r.telefono1 = p.editTelefono1->text();
    r.telefono2 = p.editTelefono2->text();
    r.telefono3 = p.editTelefono3->text();
    r.cellulare = p.editCellulare->text();
    r.email = p.editEmail->text();
    r.sitoWeb = p.editSitoWeb->text();
    r.partitaIva = p.editPartitaIva->text();
    r.logo = p.editLogo->text();
    r.smtpServer = p.editSmtpServer->text();
    r.smtpAccount = p.editSmtpAccount->text();
    r.smtpPassword = p.editSmtpPassword->text();
    r.smtpPort = p.editSmtpPorta->value();
    // With no radio checked the record gets kNoSmsType instead of checkedId()'s -1.
    r.smsType =
        p.radioTipoSms->checkedId() >= 0 ? p.radioTipoSms->checkedId() : OptionsRecord::kNoSmsType;
    r.smsDomain = p.editSmsDomain->text();
    r.smsAccount = p.editSmsAccount->text();
    // An AUTO_FORM outside the list shows no item and is kept as it is.
    r.autoForm = p.comboAutoForm->currentIndex() >= 0 ? p.comboAutoForm->currentIndex()
                                                      : m_shownAtOpen.autoForm;
    r.startPassword = p.editPasswordIngresso->text();
    r.oggettoEmail = p.editOggettoEmail->text();
    r.corpoEmail = p.memoCorpoEmail->toPlainText();
    r.oggettoSms = p.editOggettoSms->text();
    r.corpoSms = p.memoCorpoSms->toPlainText();
    r.generaRiferimento = p.checkGeneraRiferimento->isChecked();
    return r;
}

bool TFormOpzioni::hasUnsavedChanges() const
{
    // Any difference in the shown record or in the reference spin box counts as unsaved, whether
    // or not it would pass the checks.
    return !(shownRecord() == m_shownAtOpen) ||
           m_pages->editProssimoRiferimento->value() != m_referenceAtOpen;
}

void TFormOpzioni::setOptionsMode(int mode)
{
    // Only the options layout exists; the window starts in it.
    if (mode == m_mode || mode != 0)
        return;
    m_mode = mode;
}

void TFormOpzioni::applySmsType(int type)
{
    OptionsPages &p = *m_pages;
    // The second route's second field holds a password, so it is masked; the first route shows it
    // in clear.
    if (type == 0) {
        p.groupSms->setTitle(QStringLiteral("Invio SMS tramite bipsa"));
        p.labelSmsDomain->setText(QStringLiteral("Domain:"));
        p.labelSmsAccount->setText(QStringLiteral("Account:"));
        p.editSmsAccount->setEchoMode(QLineEdit::Normal);
    } else if (type == kGatewayRoute) {
        p.groupSms->setTitle(QStringLiteral("Invio SMS tramite cirlo"));
        p.labelSmsDomain->setText(QStringLiteral("User Name:"));
        p.labelSmsAccount->setText(QStringLiteral("Password:"));
        p.editSmsAccount->setEchoMode(QLineEdit::Password);
    }
}

void TFormOpzioni::showAgencyLogo()
{
    QLabel *preview = m_pages->imageLogo;
    preview->clear();
    const QString name = m_pages->editLogo->text();
    // A missing or unreadable file leaves the preview empty, with no message.
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return;
    QImageReader reader(name);
    // Auto-transform applies the orientation stored in the image, so photos show upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    // The picture is scaled into the label's current content area, keeping its proportions.
    const QSize room = preview->contentsRect().size();
    preview->setPixmap(
        QPixmap::fromImage(picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFormOpzioni::browseLogo()
{
    const QString current = m_pages->editLogo->text();
    const QString name = QFileDialog::getOpenFileName(
        this, QStringLiteral("Logo Aziendale"), current,
        QStringLiteral("Immagini (*.jpg *.jpeg *.png *.bmp *.gif);;Tutti i file (*)"));
    if (name.isEmpty())
        return;
    // Paths from the dialog use forward slashes; they are stored in the platform's own form.
    m_pages->editLogo->setText(QDir::toNativeSeparators(name));
    showAgencyLogo();
}

void TFormOpzioni::browseBackupFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Percorso per il Backup"), m_pages->editPercorsoBackup->text());
    if (!folder.isEmpty())
        m_pages->editPercorsoBackup->setText(QDir::toNativeSeparators(folder));
}

void TFormOpzioni::markLabel(QLabel *label, bool refused)
{
    if (!refused) {
        // Setting an empty palette removes the red override, so the label goes back to its
        // inherited colours.
        label->setPalette(QPalette());
        return;
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
}

void TFormOpzioni::refuse(OptionsField field, const QString &message)
{
    OptionsPages &p = *m_pages;
    QLabel *label = nullptr;
    QWidget *edit = nullptr;
    // RagioneSociale, PartitaIva and Email are on the agency page; only SmsAccount moves to the
    // mail page.
    int page = OptionsPages::AgencyPage;
    switch (field) {
    case OptionsField::RagioneSociale:
        label = p.labelRagioneSociale;
        edit = p.editRagioneSociale;
        break;
    case OptionsField::PartitaIva:
        label = p.labelPartitaIva;
        edit = p.editPartitaIva;
        break;
    case OptionsField::Email:
        label = p.labelEmail;
        edit = p.editEmail;
        break;
    case OptionsField::SmsAccount:
        label = p.labelSmsAccount;
        edit = p.editSmsAccount;
        page = OptionsPages::MailPage;
        break;
    }
    refuseField(page, label, edit, message);
}

void TFormOpzioni::refuseField(int page, QLabel *label, QWidget *edit, const QString &message)
{
    // The message comes first, then the page switch and the red label; the focus is set last so
    // the refused field ends up with it.
    prompter().error(windowTitle(), message);
    m_pages->tabs->setCurrentIndex(page);
    markLabel(label, true);
    edit->setFocus();
}

bool TFormOpzioni::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pages->editPartitaIva && event->type() == QEvent::FocusOut) {
        // The message box of a refusal takes the focus too: only the user's moves count.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            common::runGuarded([this] { vatFieldLeft(); });
    }
    return QDialog::eventFilter(watched, event);
}

void TFormOpzioni::vatFieldLeft()
{
    QLineEdit *edit = m_pages->editPartitaIva;
    // An empty field is left to the check of "Conferma", which asks for the number.
    if (edit->text().isEmpty())
        return;
    // Padding comes before the check. Example: ten typed digits "1234567890" become "01234567890"
    // and are checked as that.
    edit->setText(PartitaIva::padded(edit->text()));
    if (PartitaIva::isValid(edit->text()))
        markLabel(m_pages->labelPartitaIva, false);
    else
        m_timerFocus->start();
}

void TFormOpzioni::showVatMessage()
{
    refuseField(OptionsPages::AgencyPage, m_pages->labelPartitaIva, m_pages->editPartitaIva,
                OptionsChecks::vatNumberMessage());
}

void TFormOpzioni::confirm()
{
    // Nothing is saved while a backup holds the window.
    if (m_backupRunning)
        return;
    OptionsPages &p = *m_pages;
    OptionsRecord record = shownRecord();
    const std::optional<OptionsCheckFailure> failure = OptionsChecks::check(record);
    // The record's VAT number and web site are written back to their edits even when a check
    // fails, so the form shows the values the check worked on.
    p.editPartitaIva->setText(record.partitaIva);
    p.editSitoWeb->setText(record.sitoWeb);
    if (failure) {
        // The VAT-number failure uses the same delayed path as a focus-out; every other failure is
        // refused at once.
        if (failure->field == OptionsField::PartitaIva &&
            failure->message == OptionsChecks::vatNumberMessage())
            m_timerFocus->start();
        else
            refuse(failure->field, failure->message);
        return;
    }
    // Red marks from earlier refusals are cleared only once every check has passed.
    markLabel(p.labelRagioneSociale, false);
    markLabel(p.labelPartitaIva, false);
    markLabel(p.labelEmail, false);
    markLabel(p.labelSmsAccount, false);
    markLabel(p.labelProssimoRiferimento, false);
    // When save() refuses, it has already told the user why, and the window stays open with the
    // typed values.
    if (!save(record))
        return;
    // The support request is refreshed only after the options have been committed.
    common::windowCommands().refreshSupportRequest();
    accept();
}

bool TFormOpzioni::save(const OptionsRecord &record)
{
    OptionsStore store(*m_transaction);
    // Columns the record does not carry keep the values read at open, because the loaded row is
    // the base.
    const OptionsRow edited = record.toRow(m_loadedRow.value_or(OptionsRow()));
    const qint64 wanted = m_pages->editProssimoRiferimento->value();
    const auto refuseReference = [&](qint64 current) {
        refuseField(OptionsPages::GeneralPage, m_pages->labelProssimoRiferimento,
                    m_pages->editProssimoRiferimento,
                    QStringLiteral("Il Prossimo Riferimento non può essere inferiore a %1: i "
                                   "riferimenti precedenti sono già stati assegnati.")
                        .arg(ReferenceSpinBox::format(current)));
    };
    // Only a value the user changed moves the generator, never back below what other seats
    // have drawn meanwhile.
    const bool referenceChanged = wanted != m_referenceAtOpen;
    // This early check writes nothing. Example: the window opened at 120 and the user types 110;
    // if other seats have since drawn up to 125, the next is 126 and 110 is refused with "126".
    if (referenceChanged && wanted < store.nextReference()) {
        refuseReference(store.nextReference());
        return false;
    }

    // Both the row write and the generator move happen under this savepoint, which is released
    // only just before the commit.
    platform::db::SavepointScope savepoint(*m_transaction, QStringLiteral("OPZIONI_CONFERMA"));
    try {
        // ChangedElsewhere and Deleted return without committing; the transaction stays open so
        // the user can still leave with "Uscita".
        switch (store.save(m_loadedRow, edited)) {
        case OptionsStore::SaveOutcome::ChangedElsewhere:
            prompter().error(windowTitle(),
                             QStringLiteral("Le opzioni sono state modificate da un'altra "
                                            "postazione dopo l'apertura di questa finestra: "
                                            "nulla è stato salvato.\r\rUscire e riaprire le "
                                            "opzioni per vedere i valori attuali."));
            return false;
        case OptionsStore::SaveOutcome::Deleted:
            prompter().error(windowTitle(),
                             QStringLiteral("Le opzioni sono state cancellate da un'altra "
                                            "postazione: nulla è stato salvato."));
            return false;
        case OptionsStore::SaveOutcome::Saved:
        case OptionsStore::SaveOutcome::Unchanged:
            break;
        }
    } catch (const platform::db::DbError &e) {
        // Only a lock held by another seat is turned into a message; any other database error goes
        // on to the caller.
        if (!e.isLockConflict())
            throw;
        prompter().error(windowTitle(), QStringLiteral("Le opzioni sono in modifica in un'altra "
                                                       "postazione: riprovare tra poco."));
        return false;
    }
    if (referenceChanged) {
        qint64 current = 0;
        // A second check is needed because other seats may draw references between the early check
        // and this statement.
        if (store.setNextReference(wanted, &current) ==
            OptionsStore::ReferenceOutcome::BelowCurrent) {
            refuseReference(current);
            return false;
        }
    }
    savepoint.release();
    // The commit ends the window's transaction; the caller then accepts the dialog.
    m_transaction->commit();
    return true;
}

void TFormOpzioni::requestSupport()
{
    OptionsPages &p = *m_pages;
    // A name made only of blanks counts as empty.
    if (p.editRagioneSociale->text().trimmed().isEmpty()) {
        refuseField(OptionsPages::AgencyPage, p.labelRagioneSociale, p.editRagioneSociale,
                    QStringLiteral("Per inviare una Richiesta di Assistenza, è necessario "
                                   "compilare i dati anagrafici aziendali"));
        return;
    }
    if (hasUnsavedChanges() &&
        !prompter().askYesNo(windowTitle(),
                             QStringLiteral("Le modifiche alle opzioni non ancora confermate "
                                            "andranno perse. Continuare?")))
        return;
    // The window closes with reject(), which rolls back, before the support request opens.
    reject();
    common::windowCommands().openSupportRequest();
}

void TFormOpzioni::refuseBackupFolder(const QString &message)
{
    refuseField(OptionsPages::BackupPage, m_pages->labelPercorsoBackup, m_pages->editPercorsoBackup,
                message);
}

void TFormOpzioni::setBackupControlsEnabled(bool enabled)
{
    m_pages->buttonEffettuaCopia->setEnabled(enabled);
    m_pages->editPercorsoBackup->setEnabled(enabled);
    m_pages->buttonSfogliaBackup->setEnabled(enabled);
    // The label is disabled too, so the whole backup row looks inactive while a copy runs.
    m_pages->labelPercorsoBackup->setEnabled(enabled);
}

void TFormOpzioni::makeBackup()
{
    if (m_backupRunning)
        return;
    // Blanks around the path are dropped here and again when done() stores it.
    const QString folder = m_pages->editPercorsoBackup->text().trimmed();
    if (folder.isEmpty()) {
        refuseBackupFolder(QStringLiteral("Inserire un percorso per la Copia"));
        return;
    }
    if (!QFileInfo(folder).isDir()) {
        refuseBackupFolder(QStringLiteral("Il percorso inserito per la Copia non è corretto"));
        return;
    }
    const QString title = windowTitle();
    BackupRun::Callbacks callbacks;
    // The callbacks capture the title by value, not this, so they do not reach into the dialog
    // while the run is going.
    callbacks.continueAfterFailure = [title](const QString &source) {
        return prompter().askYesNo(title,
                                   QStringLiteral("Impossibile copiare \"%1\". Continuare il "
                                                  "salvataggio?")
                                       .arg(QDir::toNativeSeparators(source)),
                                   common::Reply::Yes, common::MessageIcon::Error);
    };
    callbacks.photoFolderFailed = [title](const QString &source) {
        prompter().error(
            title,
            QStringLiteral("Impossibile copiare \"%1\"").arg(QDir::toNativeSeparators(source)));
    };
    common::TFormAttesa progress(this);
    // The progress window lives on this stack frame and is captured by reference; that is valid
    // because run() finishes inside this method.
    callbacks.stepped = [&progress] { progress.step(); };
    BackupRun run({m_folders.program, m_database.settings(), m_folders.photos}, folder, callbacks,
                  QString::fromUtf8(build::agencyGroup));
    // The nesting check runs before the folder is stored or anything is copied.
    const QString clash = run.plan().clashingSource(folder);
    if (!clash.isEmpty()) {
        refuseBackupFolder(QStringLiteral("Il percorso per la Copia non può trovarsi dentro "
                                          "una delle cartelle da copiare, né contenerne una: "
                                          "\"%1\"")
                               .arg(QDir::toNativeSeparators(clash)));
        return;
    }
    markLabel(m_pages->labelPercorsoBackup, false);
    // A folder is remembered here only after it has passed every check.
    m_storage->setValue(QString::fromLatin1(kBackupFolderValue), folder);

    // This flag makes confirm(), done(), closeEvent() and a second makeBackup() do nothing until
    // the guard below clears it.
    m_backupRunning = true;
    setBackupControlsEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor, the controls and the flag on every way out, an exception
    // included.
    const auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        setBackupControlsEnabled(true);
        m_backupRunning = false;
    });
    BackupRun::Outcome outcome;
    {
        // The progress scope ends before any result message is shown.
        common::ProgressScope scope(progress, QStringLiteral("Copia in corso"), run.steps());
        outcome = run.run();
    }
    // A stopped run shows no summary: the user has already seen and answered the failure prompt.
    if (outcome.stopped)
        return;
    QString leftOvers;
    if (!outcome.leftOvers.isEmpty())
        leftOvers = QStringLiteral("\r\rNon è stato possibile cancellare le copie precedenti, "
                                   "messe da parte in:\r") +
                    outcome.leftOvers.join(QLatin1Char('\r'));
    // Files this user may not read are not the agency's data it could save: a warning.
    QString unreadable;
    if (!outcome.unreadable.isEmpty()) {
        // Example: 13 unreadable files show 10 names and then "e altri 3".
        constexpr qsizetype kShown = 10;
        QStringList shown = outcome.unreadable.mid(0, kShown);
        if (outcome.unreadable.size() > kShown)
            shown << QStringLiteral("e altri %1").arg(outcome.unreadable.size() - kShown);
        unreadable = QStringLiteral("\r\rNon sono stati copiati, perché questo utente non ha il "
                                    "permesso di leggerli:\r") +
                     shown.join(QLatin1Char('\r'));
    }
    // With nothing missing the copy counts as done: information when every file was read, a
    // warning when some were not.
    if (outcome.notCopied.isEmpty()) {
        if (unreadable.isEmpty())
            prompter().information(windowTitle(), QStringLiteral("Copia effettuata") + leftOvers);
        else
            prompter().warning(windowTitle(),
                               QStringLiteral("Copia effettuata") + unreadable + leftOvers);
        return;
    }
    QString kept;
    if (!outcome.databaseBackupsKept.isEmpty())
        kept = QStringLiteral("\r\rIl backup del Database è stato comunque salvato in:\r") +
               outcome.databaseBackupsKept.join(QLatin1Char('\r'));
    // Order of the error text: what was not copied, then the database backups kept, then the
    // unreadable files, then the leftovers.
    prompter().error(windowTitle(), QStringLiteral("Copia non completa. Non è stato copiato:\r") +
                                        outcome.notCopied.join(QLatin1Char('\r')) + kept +
                                        unreadable + leftOvers);
}

void TFormOpzioni::dropChanges()
{
    // The timer is stopped so a pending VAT message cannot appear after the window has started
    // closing.
    m_timerFocus->stop();
    if (m_transaction && m_transaction->isActive())
        m_transaction->rollback();
}

void TFormOpzioni::done(int result)
{
    if (m_backupRunning)
        return;
    // The backup folder is stored on every close, accepted or not.
    m_storage->setValue(QString::fromLatin1(kBackupFolderValue),
                        m_pages->editPercorsoBackup->text().trimmed());
    // An accepted close has already committed in save(); any other close rolls back.
    if (result != Accepted)
        dropChanges();
    QDialog::done(result);
}

void TFormOpzioni::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring comes after the base show, once the window has its size.
    common::centreOnMainWindow(this);
}

void TFormOpzioni::closeEvent(QCloseEvent *event)
{
    if (m_backupRunning) {
        // The window cannot be closed while a copy runs.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace desk::options
