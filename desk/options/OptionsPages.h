#pragma once

#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;

namespace desk::options {

class ReferenceSpinBox;

// The four pages of the options window and their controls (object names after the columns
// and the controls they show). Layout only: the window fills them, wires them and reads them.
class OptionsPages {
public:
    enum Page { AgencyPage = 0, MailPage = 1, GeneralPage = 2, BackupPage = 3 };

    // Builds the pages into a new tab widget owned by `parent`.
    explicit OptionsPages(QWidget *parent);

    QTabWidget *tabs = nullptr;

    // "Dati Anagrafici Azienda"
    QLabel *labelRagioneSociale = nullptr;
    QLineEdit *editRagioneSociale = nullptr;
    QLineEdit *editIndirizzo = nullptr;
    QLineEdit *editCap = nullptr;
    QLineEdit *editCitta = nullptr;
    QLineEdit *editProvincia = nullptr;
    QLineEdit *editTelefono1 = nullptr;
    QLineEdit *editTelefono2 = nullptr;
    QLineEdit *editTelefono3 = nullptr;
    QLineEdit *editCellulare = nullptr;
    QLabel *labelEmail = nullptr;
    QLineEdit *editEmail = nullptr;
    QLineEdit *editSitoWeb = nullptr;
    QLabel *labelPartitaIva = nullptr;
    QLineEdit *editPartitaIva = nullptr;
    QLineEdit *editLogo = nullptr;
    QToolButton *buttonSfogliaLogo = nullptr;
    QLabel *imageLogo = nullptr;
    QPushButton *buttonRichiestaAssistenza = nullptr;

    // "Configurazione Posta in Uscita"
    QLineEdit *editSmtpServer = nullptr;
    QLineEdit *editSmtpAccount = nullptr;
    QLineEdit *editSmtpPassword = nullptr;
    QCheckBox *checkMostraSmtpPassword = nullptr;
    QSpinBox *editSmtpPorta = nullptr;
    QGroupBox *groupTipoSms = nullptr;
    QButtonGroup *radioTipoSms = nullptr; // ids 0 (bipsa) and 1 (cirlo)
    QGroupBox *groupSms = nullptr;
    QLabel *labelSmsDomain = nullptr;
    QLineEdit *editSmsDomain = nullptr;
    QLabel *labelSmsAccount = nullptr;
    QLineEdit *editSmsAccount = nullptr;

    // "Opzioni Generali"
    QComboBox *comboAutoForm = nullptr; // item index = AUTO_FORM
    QLineEdit *editPasswordIngresso = nullptr;
    QCheckBox *checkMostraPasswordIngresso = nullptr;
    QLineEdit *editOggettoEmail = nullptr;
    QPlainTextEdit *memoCorpoEmail = nullptr;
    QLineEdit *editOggettoSms = nullptr;
    QPlainTextEdit *memoCorpoSms = nullptr;
    QCheckBox *checkGeneraRiferimento = nullptr;
    QLabel *labelProssimoRiferimento = nullptr;
    ReferenceSpinBox *editProssimoRiferimento = nullptr;

    // "Informazioni sul Backup"
    QLineEdit *editPercorsoProgramma = nullptr;
    QLineEdit *editPercorsoDati = nullptr;
    QLineEdit *editPercorsoFoto = nullptr;
    QLabel *labelPercorsoBackup = nullptr;
    QLineEdit *editPercorsoBackup = nullptr;
    QToolButton *buttonSfogliaBackup = nullptr;
    QPushButton *buttonEffettuaCopia = nullptr;

    static QString backupInformation();

private:
    QWidget *buildAgencyPage();
    QWidget *buildMailPage();
    QWidget *buildGeneralPage();
    QWidget *buildBackupPage();
};

} // namespace desk::options
