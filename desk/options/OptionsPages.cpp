/*
 * Builds the options window's four tab pages as plain Qt widgets and stores a pointer to each
 * control the window needs in the public members of OptionsPages. The constructor creates the tab
 * widget, then calls one builder per page in the order of the Page enum. Each builder creates its
 * controls through the small factory helpers, which set the object name, length limit, validator
 * or echo mode, and then arranges them in layouts. No signals are connected and no values are
 * loaded here; the members are ready to use as soon as the constructor returns.
 */
#include "desk/options/OptionsPages.h"

#include "desk/common/UpperCaseValidator.h"
#include "desk/common/WindowLook.h"
#include "desk/options/ReferenceSpinBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace desk::options {

namespace {

// The stored form of a password is a third longer than the password: 48 characters fill the
// 64 of the column.
constexpr int kMaxStoredPasswordLength = 48;

// Creates a named line edit whose maxLength caps typed and pasted text; for example EditProvincia
// takes 2 characters and EditPartitaIva 11, so the window never reads a longer value from them.
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// Same as lineEdit with an UpperCaseValidator added; the validator gets the edit as its parent, so
// it is destroyed together with the edit and needs no separate owner.
QLineEdit *upperCaseEdit(QWidget *parent, const char *name, int maxLength)
{
    QLineEdit *edit = lineEdit(parent, name, maxLength);
    edit->setValidator(new common::UpperCaseValidator(edit));
    return edit;
}

// Password edits take at most kMaxStoredPasswordLength characters and echo in Password mode, so
// the typed text is not shown while that mode holds; the style sheet sets the masking character
// used in that mode.
QLineEdit *passwordEdit(QWidget *parent, const char *name)
{
    QLineEdit *edit = lineEdit(parent, name, kMaxStoredPasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return edit;
}

// Used for the backup page's paths, which the window fills; unlike lineEdit it sets no length
// limit, and read-only still lets the user select and copy the text.
QLineEdit *readOnlyEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

// Named label, used where the label is kept in a member so the window can reach it later; setBuddy
// links it to the control it describes.
QLabel *label(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    return l;
}

// Unnamed label for captions the window never refers to; only its parent widget owns it and no
// member points at it.
QLabel *label(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// Multi-line edit for the message bodies; tabChangesFocus makes Tab move to the next control
// instead of inserting a tab character into the text.
QPlainTextEdit *memo(QWidget *parent, const char *name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setTabChangesFocus(true);
    return m;
}

// Tab style built from the shared window colour: unselected tabs use that colour, the border uses
// darker(140), about 1/1.4 of its brightness, and the selected tab uses lighter(112), about 12%
// brighter, so the look follows common::windowColour() without fixed colours.
QString tabStyle()
{
    const QColor window = common::windowColour();
    return QStringLiteral("QTabBar::tab { background-color: %1; padding: 4px 12px 4px 5px;"
                          " border: 1px solid %2; border-bottom: none; margin-right: 2px; }"
                          "QTabBar::tab:selected { background-color: %3; }")
        .arg(window.name(), window.darker(140).name(), window.lighter(112).name());
}

} // namespace

// Static so the text can be had without building any page; buildBackupPage shows it word-wrapped
// at the top of the backup tab.
QString OptionsPages::backupInformation()
{
    return QStringLiteral(
        "E` molto importante tutelare il proprio lavoro effettuando dei salvataggi regolari "
        "delle informazioni introdotte. Per questo motivo, consigliamo vivamente una copia, "
        "verificandone la correttezza e le eventuali modalità di ripristino. A questo "
        "proposito indichiamo di seguito il percorso completo delle cartelle contenenti i file "
        "usati da Zelk o generati dall'utente.");
}

// Tabs are added in the order of the Page enum, so AgencyPage through BackupPage double as tab
// indexes; moving an addTab call would make those values point at the wrong page. Each builder
// returns a parentless page that addTab reparents into the tab widget, which in turn belongs to
// parent.
OptionsPages::OptionsPages(QWidget *parent)
{
    tabs = new QTabWidget(parent);
    tabs->setObjectName(QStringLiteral("PageControl"));
    tabs->setStyleSheet(tabStyle());
    tabs->addTab(buildAgencyPage(), QStringLiteral("Dati Anagrafici Azienda"));
    tabs->addTab(buildMailPage(), QStringLiteral("Configurazione Posta in Uscita"));
    tabs->addTab(buildGeneralPage(), QStringLiteral("Opzioni Generali"));
    tabs->addTab(buildBackupPage(), QStringLiteral("Informazioni sul Backup"));
}

// Lays the company data out on a six-column grid: captions in column 0 and fields spanning columns
// 1 to 5. The CAP, Città and Prov. row uses all six columns, and column 3 takes the spare width so
// Città widens with the window.
QWidget *OptionsPages::buildAgencyPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabDatiAnagrafici"));

    editRagioneSociale = upperCaseEdit(page, "EditRagioneSociale", 64);
    editIndirizzo = lineEdit(page, "EditIndirizzo", 64);
    editCap = upperCaseEdit(page, "EditCap", 5);
    editCitta = lineEdit(page, "EditCitta", 64);
    editProvincia = upperCaseEdit(page, "EditProvincia", 2);
    editTelefono1 = lineEdit(page, "EditTelefono1", 24);
    editTelefono2 = lineEdit(page, "EditTelefono2", 24);
    editTelefono3 = lineEdit(page, "EditTelefono3", 24);
    editCellulare = lineEdit(page, "EditCellulare", 24);
    editEmail = lineEdit(page, "EditEmail", 64);
    editSitoWeb = lineEdit(page, "EditSitoWeb", 128);
    editPartitaIva = lineEdit(page, "EditPartitaIva", 11);
    // Only digits, at most 11; the {0,11} count accepts empty and partly typed numbers, so the
    // field can be cleared or filled step by step, while a letter is refused as it is typed.
    editPartitaIva->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,11}")), editPartitaIva));
    editPartitaIva->setAlignment(Qt::AlignRight);
    editLogo = lineEdit(page, "EditLogo", 255);
    // The browse button and the logo preview are created empty; choosing a file and showing the
    // image are left to the window.
    buttonSfogliaLogo = new QToolButton(page);
    buttonSfogliaLogo->setObjectName(QStringLiteral("ButtonSfogliaLogo"));
    buttonSfogliaLogo->setText(QStringLiteral("..."));
    imageLogo = new QLabel(page);
    imageLogo->setObjectName(QStringLiteral("ImageLogo"));
    imageLogo->setFixedSize(180, 110);
    imageLogo->setFrameShape(QFrame::StyledPanel);
    imageLogo->setAlignment(Qt::AlignCenter);
    // Created enabled here; whether it may be used depends on OptionsLinks having a support
    // request opener installed.
    buttonRichiestaAssistenza = new QPushButton(QStringLiteral("Richiesta Assistenza"), page);
    buttonRichiestaAssistenza->setObjectName(QStringLiteral("ButtonRichiestaAssistenza"));

    labelRagioneSociale =
        label(page, "LabelRagioneSociale", QStringLiteral("Ragione Sociale"), editRagioneSociale);
    labelEmail = label(page, "LabelEmail", QStringLiteral("EMail"), editEmail);
    labelPartitaIva = label(page, "LabelPartitaIva", QStringLiteral("Partita IVA"), editPartitaIva);

    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // The row++ increment sits in each row's last addWidget or addLayout call, so every caption
    // and its fields share one row number; a control added after that call would land on the next
    // row.
    int row = 0;
    grid->addWidget(labelRagioneSociale, row, 0);
    grid->addWidget(editRagioneSociale, row++, 1, 1, 5);
    grid->addWidget(label(page, QStringLiteral("Indirizzo"), editIndirizzo), row, 0);
    grid->addWidget(editIndirizzo, row++, 1, 1, 5);
    grid->addWidget(label(page, QStringLiteral("CAP"), editCap), row, 0);
    editCap->setFixedWidth(60);
    grid->addWidget(editCap, row, 1);
    grid->addWidget(label(page, QStringLiteral("Città"), editCitta), row, 2, Qt::AlignRight);
    grid->addWidget(editCitta, row, 3);
    grid->addWidget(label(page, QStringLiteral("Prov."), editProvincia), row, 4, Qt::AlignRight);
    editProvincia->setFixedWidth(36);
    grid->addWidget(editProvincia, row++, 5);
    grid->addWidget(label(page, QStringLiteral("Telefoni"), editTelefono1), row, 0);
    auto *phones = new QHBoxLayout;
    phones->addWidget(editTelefono1);
    phones->addWidget(editTelefono2);
    phones->addWidget(editTelefono3);
    grid->addLayout(phones, row++, 1, 1, 5);
    grid->addWidget(label(page, QStringLiteral("Cellulare"), editCellulare), row, 0);
    grid->addWidget(editCellulare, row++, 1, 1, 3);
    grid->addWidget(labelEmail, row, 0);
    grid->addWidget(editEmail, row++, 1, 1, 5);
    grid->addWidget(label(page, QStringLiteral("Sito Web"), editSitoWeb), row, 0);
    grid->addWidget(editSitoWeb, row++, 1, 1, 5);
    grid->addWidget(labelPartitaIva, row, 0);
    editPartitaIva->setFixedWidth(110);
    grid->addWidget(editPartitaIva, row++, 1, 1, 2);
    grid->addWidget(label(page, QStringLiteral("Percorso Logo Aziendale"), editLogo), row, 0);
    auto *logo = new QHBoxLayout;
    logo->addWidget(editLogo, 1);
    logo->addWidget(buttonSfogliaLogo);
    grid->addLayout(logo, row++, 1, 1, 5);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(buttonRichiestaAssistenza, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(imageLogo);
    // The bottom strip spans all six columns, with the button at the left and the logo preview
    // pushed to the right; the stretch on the empty row after it keeps the rows packed at the top
    // when the window is taller.
    grid->addLayout(bottom, row++, 0, 1, 6);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

// Places the outgoing mail fields on a grid, with the SMS route choice and the SMS account fields
// stacked below them; the final stretch keeps everything at the top.
QWidget *OptionsPages::buildMailPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabPostaInUscita"));
    editSmtpServer = lineEdit(page, "EditSmtpServer", 64);
    editSmtpAccount = lineEdit(page, "EditSmtpAccount", 64);
    editSmtpPassword = passwordEdit(page, "EditSmtpPassword");
    checkMostraSmtpPassword = new QCheckBox(QStringLiteral("Mostra Password"), page);
    checkMostraSmtpPassword->setObjectName(QStringLiteral("CheckMostraPasswordSmtp"));
    editSmtpPorta = new QSpinBox(page);
    editSmtpPorta->setObjectName(QStringLiteral("EditSmtpPorta"));
    // Covers the full TCP port range; 0 is allowed, which is also what a null SMTP_PORT reads as
    // in OptionsRecord.
    editSmtpPorta->setRange(0, 65535);
    editSmtpPorta->setFixedWidth(80);

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->addWidget(label(page, QStringLiteral("Server Posta in Uscita (SMTP):"), editSmtpServer),
                    0, 0);
    form->addWidget(editSmtpServer, 0, 1, 1, 2);
    form->addWidget(label(page, QStringLiteral("Account:"), editSmtpAccount), 1, 0);
    form->addWidget(editSmtpAccount, 1, 1, 1, 2);
    form->addWidget(label(page, QStringLiteral("Password:"), editSmtpPassword), 2, 0);
    form->addWidget(editSmtpPassword, 2, 1);
    form->addWidget(checkMostraSmtpPassword, 2, 2);
    form->addWidget(label(page, QStringLiteral("Porta:"), editSmtpPorta), 3, 0);
    form->addWidget(editSmtpPorta, 3, 1, Qt::AlignLeft);
    form->setColumnStretch(1, 1);

    groupTipoSms = new QGroupBox(QStringLiteral("Tipo SMS"), page);
    groupTipoSms->setObjectName(QStringLiteral("RadioGroupTipoSms"));
    // A QButtonGroup is not a widget: it is parented to the group box only for ownership, while
    // the radios sit in the grid. Ids 0 and 1 are the values OptionsRecord uses for smsType.
    radioTipoSms = new QButtonGroup(groupTipoSms);
    auto *types = new QGridLayout(groupTipoSms);
    const char *names[] = {"bipsa", "cirlo"};
    // The loop index is both the button id and the grid column, so names[0] becomes id 0 in column
    // 0 and names[1] id 1 in column 1.
    for (int id = 0; id < 2; ++id) {
        auto *radio = new QRadioButton(QString::fromLatin1(names[id]), groupTipoSms);
        radio->setObjectName(QStringLiteral("RadioTipoSms%1").arg(id));
        radioTipoSms->addButton(radio, id);
        types->addWidget(radio, 0, id);
    }

    groupSms = new QGroupBox(QStringLiteral("Invio SMS tramite bipsa"), page);
    groupSms->setObjectName(QStringLiteral("GroupBoxSms"));
    editSmsDomain = lineEdit(groupSms, "EditSmsDomain", 64);
    editSmsAccount = lineEdit(groupSms, "EditSmsAccount", 64);
    editSmsAccount->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    labelSmsDomain = label(groupSms, "LabelSmsDomain", QStringLiteral("Domain:"), editSmsDomain);
    labelSmsAccount =
        label(groupSms, "LabelSmsAccount", QStringLiteral("Account:"), editSmsAccount);
    auto *sms = new QGridLayout(groupSms);
    sms->addWidget(labelSmsDomain, 0, 0);
    sms->addWidget(editSmsDomain, 0, 1);
    sms->addWidget(labelSmsAccount, 1, 0);
    sms->addWidget(editSmsAccount, 1, 1);
    sms->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addLayout(form);
    layout->addWidget(groupTipoSms);
    layout->addWidget(groupSms);
    layout->addStretch(1);
    return page;
}

QWidget *OptionsPages::buildGeneralPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabOpzioniGenerali"));

    auto *access = new QGroupBox(QStringLiteral("Impostazioni Accesso Zelk Immobiliare"), page);
    // Items are added in AUTO_FORM order; inserting one in the middle would shift the meaning of
    // every stored value after it.
    comboAutoForm = new QComboBox(access);
    comboAutoForm->setObjectName(QStringLiteral("ComboAutoForm"));
    comboAutoForm->addItems({QStringLiteral("Nessuna"), QStringLiteral("Ricerca Annunci"),
                             QStringLiteral("Ricerca Richieste"),
                             QStringLiteral("Ricerca Clienti")});
    editPasswordIngresso = passwordEdit(access, "EditPasswordIngresso");
    checkMostraPasswordIngresso = new QCheckBox(QStringLiteral("Mostra Password"), access);
    checkMostraPasswordIngresso->setObjectName(QStringLiteral("CheckMostraPasswordIngresso"));
    auto *accessGrid = new QGridLayout(access);
    accessGrid->addWidget(
        label(access, QStringLiteral("Finestra Creata in Apertura:"), comboAutoForm), 0, 0);
    accessGrid->addWidget(comboAutoForm, 0, 1);
    accessGrid->addWidget(
        label(access, QStringLiteral("Password per Esecuzione:"), editPasswordIngresso), 1, 0);
    accessGrid->addWidget(editPasswordIngresso, 1, 1);
    accessGrid->addWidget(checkMostraPasswordIngresso, 1, 2);
    accessGrid->setColumnStretch(1, 1);

    auto *messages = new QGroupBox(
        QStringLiteral("Impostazioni per invio messaggi clienti da incroci richieste/offerte"),
        page);
    editOggettoEmail = lineEdit(messages, "EditOggettoEmail", 128);
    memoCorpoEmail = memo(messages, "MemoCorpoEmail");
    editOggettoSms = lineEdit(messages, "EditOggettoSms", 128);
    memoCorpoSms = memo(messages, "MemoCorpoSms");
    auto *messagesLayout = new QVBoxLayout(messages);
    messagesLayout->setSpacing(3);
    messagesLayout->addWidget(
        label(messages, QStringLiteral("Oggetto Predefinito EMail"), editOggettoEmail));
    messagesLayout->addWidget(editOggettoEmail);
    messagesLayout->addWidget(
        label(messages, QStringLiteral("Testo Predefinito per Corpo EMail"), memoCorpoEmail));
    // Both message bodies get stretch 1, so they share any spare height equally while the subject
    // lines keep their natural height.
    messagesLayout->addWidget(memoCorpoEmail, 1);
    messagesLayout->addWidget(
        label(messages, QStringLiteral("Oggetto Predefinito SMS"), editOggettoSms));
    messagesLayout->addWidget(editOggettoSms);
    messagesLayout->addWidget(
        label(messages, QStringLiteral("Testo Predefinito per Corpo SMS"), memoCorpoSms));
    messagesLayout->addWidget(memoCorpoSms, 1);

    checkGeneraRiferimento = new QCheckBox(QStringLiteral("Genera Progressivo Riferimento"), page);
    checkGeneraRiferimento->setObjectName(QStringLiteral("CheckGeneraRiferimento"));
    editProssimoRiferimento = new ReferenceSpinBox(page);
    editProssimoRiferimento->setObjectName(QStringLiteral("EditProssimoRiferimento"));
    editProssimoRiferimento->setFixedWidth(110);
    auto *references = new QHBoxLayout;
    references->addWidget(checkGeneraRiferimento);
    references->addSpacing(24);
    labelProssimoRiferimento =
        label(page, "LabelProssimoRiferimento", QStringLiteral("Prossimo Riferimento:"),
              editProssimoRiferimento);
    references->addWidget(labelProssimoRiferimento);
    references->addWidget(editProssimoRiferimento);
    references->addStretch(1);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(access);
    layout->addWidget(messages, 1);
    layout->addLayout(references);
    return page;
}

QWidget *OptionsPages::buildBackupPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabBackup"));
    auto *information = new QLabel(backupInformation(), page);
    information->setObjectName(QStringLiteral("LabelInformazioniBackup"));
    information->setWordWrap(true);
    editPercorsoProgramma = readOnlyEdit(page, "EditPercorsoProgramma");
    editPercorsoDati = readOnlyEdit(page, "EditPercorsoDati");
    editPercorsoFoto = readOnlyEdit(page, "EditPercorsoFoto");
    editPercorsoBackup = new QLineEdit(page);
    editPercorsoBackup->setObjectName(QStringLiteral("EditPercorsoBackup"));
    buttonSfogliaBackup = new QToolButton(page);
    buttonSfogliaBackup->setObjectName(QStringLiteral("ButtonSfogliaBackup"));
    buttonSfogliaBackup->setText(QStringLiteral("..."));
    labelPercorsoBackup = label(page, "LabelPercorsoBackup",
                                QStringLiteral("Percorso per il Backup:"), editPercorsoBackup);
    buttonEffettuaCopia = new QPushButton(QStringLiteral("Effettua una copia ora"), page);
    buttonEffettuaCopia->setObjectName(QStringLiteral("ButtonEffettuaCopia"));

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(4);
    layout->addWidget(information);
    layout->addSpacing(8);
    layout->addWidget(label(page, QStringLiteral("Percorso in cui si trova il programma:"),
                            editPercorsoProgramma));
    layout->addWidget(editPercorsoProgramma);
    layout->addWidget(
        label(page, QStringLiteral("Percorso in cui si trova il database:"), editPercorsoDati));
    layout->addWidget(editPercorsoDati);
    layout->addWidget(label(page, QStringLiteral("Percorso in cui si trovano le foto e i video:"),
                            editPercorsoFoto));
    layout->addWidget(editPercorsoFoto);
    layout->addSpacing(8);
    layout->addWidget(labelPercorsoBackup);
    auto *backup = new QHBoxLayout;
    backup->addWidget(editPercorsoBackup, 1);
    backup->addWidget(buttonSfogliaBackup);
    layout->addLayout(backup);
    layout->addSpacing(8);
    layout->addWidget(buttonEffettuaCopia, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

} // namespace desk::options
