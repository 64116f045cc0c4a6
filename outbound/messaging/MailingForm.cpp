/*
 * A base window for mailing e-mails or SMS to rows of an in-memory table, reached through table(),
 * gridColumns(), prepareMessage() and finishRun(). buildGrid lays out the top panel, the grid and
 * the bottom controls. Recipients are kept as record IDs in m_selected, apart from the grid's
 * single-row selection, and RecipientDelegate colours them. A send click checks texts and options,
 * builds an SMTP or gateway channel and hands the selected visible rows, in view order, to
 * MailingRun inside the window's one transaction. It then drops the sent IDs from the set. While a
 * run lasts, setRunning locks the controls and closeEvent refuses to close.
 */
#include "outbound/messaging/MailingForm.h"

#include "desk/options/SmtpReadiness.h"
#include "outbound/messaging/GatewayChannel.h"
#include "outbound/messaging/MessageTexts.h"
#include "outbound/messaging/SendLog.h"
#include "outbound/messaging/SmtpChannel.h"

#include "desk/common/ColumnChooserDialog.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/common/TFormAttesa.h"
#include "desk/data/MemTable.h"
#include "desk/data/MemTableProxy.h"
#include "desk/media/MediaPaths.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/net/MailAddress.h"
#include "platform/net/NetError.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace outbound::messaging {

namespace {

using desk::common::guarded;
using desk::common::SortMarker;

const QColor kSelectedOnCurrent(238, 135, 0);
const QColor kSelectedElsewhere(18, 138, 255);

// Rows chosen as recipients: orange text on the current row, blue elsewhere.
class RecipientDelegate : public QStyledItemDelegate {
public:
    RecipientDelegate(const MailingForm &form, desk::data::MemTable &table, QObject *parent)
        : QStyledItemDelegate(parent), m_form(form), m_table(table)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The grid shows the table's proxy rows, so the index is mapped to its source row to find
        // the record ID.
        const QModelIndex source = m_table.rows()->mapToSource(index);
        if (!m_form.selectedIds().contains(m_table.recordId(source.row())))
            return;
        // Text colours recipients the grid does not highlight; HighlightedText colours a recipient
        // that is also the grid's highlighted row.
        option->palette.setColor(QPalette::Text, kSelectedElsewhere);
        option->palette.setColor(QPalette::HighlightedText, kSelectedOnCurrent);
    }

private:
    const MailingForm &m_form;
    desk::data::MemTable &m_table;
};

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

MailingForm::MailingForm(const QString &formName, const QString &caption, const QString &gridName,
                         QWidget *parent)
    : ChildForm(formName, Placement::SizeAndPosition, {}, parent), m_gridName(gridName)
{
    setWindowTitle(caption);
    // One transaction serves the whole life of the window and ends in the destructor.
    m_transaction =
        std::make_unique<platform::db::Transaction>(desk::common::mainWindowServices().database());
    auto *layout = new QVBoxLayout(this);
    m_topLayout = new QVBoxLayout;
    layout->addLayout(m_topLayout);
    resize(762, 462);
}

MailingForm::~MailingForm()
{
    // What the window wrote is committed after each message; this ends the transaction.
    desk::common::runGuarded([this] {
        // The commit is made only while the transaction is still open.
        if (m_transaction->isActive())
            m_transaction->commit();
    });
}

void MailingForm::buildGrid(QWidget *topPanel)
{
    // With no top panel, the grid is the first thing in the window.
    if (topPanel)
        m_topLayout->addWidget(topPanel);
    desk::data::MemTable &t = table();
    m_grid = new QTableView(this);
    m_grid->setObjectName(m_gridName);
    m_grid->setModel(t.rows());
    // The grid uses the table's own selection model, so moving in the grid moves the table's
    // current row, and that model's currentRowChanged refreshes the counter.
    m_grid->setSelectionModel(t.selection());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::AlternateBase, palette.color(QPalette::ToolTipBase));
    m_grid->setPalette(palette);
    m_grid->setWordWrap(false);
    m_grid->setItemDelegate(new RecipientDelegate(*this, t, m_grid));
    m_grid->verticalHeader()->setDefaultSectionSize(17);
    m_grid->verticalHeader()->setFixedWidth(12);
    m_grid->horizontalHeader()->setSectionsMovable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    const QStringList shown = gridColumns();
    // Columns whose names are not in gridColumns() are hidden.
    for (int c = 0; c < t.columnCount(); ++c)
        m_grid->setColumnHidden(c, !shown.contains(t.columns().at(c).name));
    // Each listed column is moved to its place in the list, in turn. For shown {"B","A"}, B goes
    // to visual 0 and then A to visual 1; names missing from the table give -1 and are skipped.
    for (int i = 0; i < shown.size(); ++i) {
        const int logical = t.columnIndex(shown.at(i));
        if (logical >= 0)
            m_grid->horizontalHeader()->moveSection(
                m_grid->horizontalHeader()->visualIndex(logical), i);
    }
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { desk::common::runGuarded([&] { headerClicked(section); }); });
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // Ctrl+click adds the row to the recipients or takes it out.
        if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
            const int id = table().recordId(table().rows()->mapToSource(index).row());
            setSelected(id, !m_selected.contains(id));
        }
        showSelectedCount();
    });
    // The first button child is taken as the grid's corner button. Its own connections are
    // dropped, and a click opens the column chooser instead.
    if (auto *corner = m_grid->findChild<QAbstractButton *>()) {
        corner->disconnect();
        connect(corner, &QAbstractButton::clicked, this, guarded([this] { chooseColumns(); }));
    }
    connect(t.selection(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showSelectedCount(); });
    connect(&t, &desk::data::MemTable::opened, this, [this] { showSelectedCount(); });
    layout()->addWidget(m_grid);
    // The bottom panel is built after the grid because it puts m_grid among the controls locked
    // during a run.
    buildBottom();
}

void MailingForm::buildBottom()
{
    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *grid = new QGridLayout(bottom);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *navigator = new QHBoxLayout;
    // "|<" goes through the table. The others move the grid's current index and do nothing past
    // either end or on an empty grid.
    const struct {
        const char *text;
        const char *name;
        std::function<void()> move;
    } moves[] = {
        {"|<", "NavigatorFirst", [this] { table().first(); }},
        {"<", "NavigatorPrior",
         [this] {
             const QModelIndex current = m_grid->currentIndex();
             if (current.row() > 0)
                 m_grid->setCurrentIndex(
                     m_grid->model()->index(current.row() - 1, current.column()));
         }},
        {">", "NavigatorNext",
         [this] {
             const QModelIndex current = m_grid->currentIndex();
             if (current.row() + 1 < m_grid->model()->rowCount())
                 m_grid->setCurrentIndex(
                     m_grid->model()->index(current.row() + 1, current.column()));
         }},
        {">|", "NavigatorLast",
         [this] {
             const int rows = m_grid->model()->rowCount();
             if (rows > 0)
                 m_grid->setCurrentIndex(m_grid->model()->index(rows - 1, 0));
         }},
    };
    for (const auto &m : moves) {
        auto *b = new QToolButton(bottom);
        b->setText(QString::fromLatin1(m.text));
        b->setObjectName(QString::fromLatin1(m.name));
        connect(b, &QToolButton::clicked, this, guarded(m.move));
        navigator->addWidget(b);
        // The "n di m" record label sits between "<" and ">".
        if (qstrcmp(m.name, "NavigatorPrior") == 0) {
            m_recordLabel = new QLabel(bottom);
            m_recordLabel->setObjectName(QStringLiteral("NavigatorRecord"));
            m_recordLabel->setMinimumWidth(70);
            m_recordLabel->setAlignment(Qt::AlignCenter);
            navigator->addWidget(m_recordLabel);
        }
    }
    navigator->addStretch();
    grid->addLayout(navigator, 0, 0, 1, 2);

    auto *selection = new QGridLayout;
    const struct {
        const char *text;
        const char *name;
        void (MailingForm::*select)();
    } selectors[] = {
        {"Seleziona Corrente", "ButtonSelezionaCorrente", &MailingForm::selectCurrent},
        {"Deseleziona Corrente", "ButtonDeselezionaCorrente", &MailingForm::deselectCurrent},
        {"Seleziona Tutto", "ButtonSelezionaTutto", &MailingForm::selectAll},
        {"Deseleziona Tutto", "ButtonDeselezionaTutto", &MailingForm::deselectAll},
        {"Inverti Selezione", "ButtonInvertiSelezione", &MailingForm::invertSelection}};
    int index = 0;
    for (const auto &s : selectors) {
        QPushButton *b = button(QString::fromUtf8(s.text), QString::fromLatin1(s.name), bottom);
        connect(b, &QPushButton::clicked, this,
                guarded([this, select = s.select] { (this->*select)(); }));
        // Two buttons to a row: indexes 0 to 4 go to (0,0), (0,1), (1,0), (1,1) and (2,0), leaving
        // (2,1) for the counter.
        selection->addWidget(b, index / 2, index % 2);
        m_runLocked << b;
        ++index;
    }
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Annunci selezionati:"), bottom));
    m_count = new QLineEdit(bottom);
    m_count->setObjectName(QStringLiteral("EditSelezionati"));
    m_count->setReadOnly(true);
    m_count->setMaximumWidth(60);
    countRow->addWidget(m_count);
    selection->addLayout(countRow, 2, 1);
    grid->addLayout(selection, 1, 0);

    auto *texts = new QHBoxLayout;
    auto *emailBox = new QGroupBox(QStringLiteral("E-Mail"), bottom);
    auto *emailLayout = new QGridLayout(emailBox);
    emailLayout->addWidget(new QLabel(QStringLiteral("Oggetto"), emailBox), 0, 0);
    m_subject = new QLineEdit(emailBox);
    m_subject->setObjectName(QStringLiteral("EditOggetto"));
    emailLayout->addWidget(m_subject, 0, 1);
    // Each "Messaggio" caption above its text: beside it, the caption left the SMS text about
    // 60 pixels at the window's design width, a few characters a line.
    emailLayout->addWidget(new QLabel(QStringLiteral("Messaggio"), emailBox), 1, 0, 1, 2);
    m_emailText = new QPlainTextEdit(emailBox);
    m_emailText->setObjectName(QStringLiteral("MemoEmail"));
    emailLayout->addWidget(m_emailText, 2, 0, 1, 2);
    auto *smsBox = new QGroupBox(QStringLiteral("SMS"), bottom);
    auto *smsLayout = new QGridLayout(smsBox);
    smsLayout->addWidget(new QLabel(QStringLiteral("Messaggio"), smsBox), 0, 0);
    m_smsText = new QPlainTextEdit(smsBox);
    m_smsText->setObjectName(QStringLiteral("MemoSms"));
    smsLayout->addWidget(m_smsText, 1, 0);
    texts->addWidget(emailBox, 1);
    texts->addWidget(smsBox, 1);
    grid->addLayout(texts, 1, 1);
    for (QPlainTextEdit *memo : {m_emailText, m_smsText})
        memo->setFixedHeight(64);

    auto *buttons = new QVBoxLayout;
    m_sendEmail = button(QStringLiteral("Invia EMail"), QStringLiteral("ButtonInviaEMail"), bottom);
    m_sendSms = button(QStringLiteral("Invia SMS"), QStringLiteral("ButtonInviaSMS"), bottom);
    QPushButton *exit = button(QStringLiteral("Uscita"), QStringLiteral("ButtonUscita"), bottom);
    // Both send buttons start disabled and are turned on only through enableSendButtons.
    m_sendEmail->setEnabled(false);
    m_sendSms->setEnabled(false);
    connect(m_sendEmail, &QPushButton::clicked, this,
            guarded([this] { ButtonInviaEMailSMSClick(Medium::Email); }));
    connect(m_sendSms, &QPushButton::clicked, this,
            guarded([this] { ButtonInviaEMailSMSClick(Medium::Sms); }));
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    buttons->addWidget(m_sendEmail);
    buttons->addWidget(m_sendSms);
    buttons->addStretch();
    buttons->addWidget(exit);
    grid->addLayout(buttons, 1, 2);
    // The send buttons are kept out of m_runLocked, because setRunning restores their own earlier
    // state.
    m_runLocked << m_grid << m_subject << m_emailText << m_smsText << exit;
    layout()->addWidget(bottom);
}

void MailingForm::setSelected(int id, bool selected)
{
    if (selected)
        m_selected.insert(id);
    else
        m_selected.remove(id);
    // A repaint makes the delegate read the changed set.
    m_grid->viewport()->update();
}

void MailingForm::showSelectedCount()
{
    // m_count exists only once buildBottom has run; signals that come earlier do nothing here.
    if (!m_count)
        return;
    m_count->setText(QString::number(m_selected.size()));
    const desk::data::MemTable &t = table();
    // The label reads "current di rows", e.g. "3 di 12" on the third of twelve rows. A closed
    // table or no current row gives 0.
    const int rows = t.isOpen() ? t.visibleCount() : 0;
    const int current = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() + 1 : 0;
    m_recordLabel->setText(QStringLiteral("%1 di %2").arg(current).arg(rows));
}

void MailingForm::selectCurrent()
{
    markCurrent(true);
}

void MailingForm::deselectCurrent()
{
    markCurrent(false);
}

void MailingForm::selectAll()
{
    markAll([](bool) { return true; });
}

void MailingForm::deselectAll()
{
    markAll([](bool) { return false; });
}

void MailingForm::invertSelection()
{
    markAll([](bool wasSelected) { return !wasSelected; });
}

void MailingForm::markCurrent(bool selected)
{
    const int id = table().currentId();
    // ID 0 means no current row. The grid still moves down, so repeated clicks walk through the
    // rows.
    if (id != 0)
        setSelected(id, selected);
    const QModelIndex current = m_grid->currentIndex();
    // On the last row the grid stays where it is.
    if (current.isValid() && current.row() + 1 < m_grid->model()->rowCount())
        m_grid->setCurrentIndex(m_grid->model()->index(current.row() + 1, current.column()));
    showSelectedCount();
}

void MailingForm::markAll(const std::function<bool(bool wasSelected)> &selectedNow)
{
    if (!table().isOpen())
        return;
    // Only visible rows change. With visible {1,2} and selected {2,9}, invert gives {1,9}.
    for (int id : table().visibleIds()) {
        const bool selected = selectedNow(m_selected.contains(id));
        if (selected)
            m_selected.insert(id);
        else
            m_selected.remove(id);
    }
    m_grid->viewport()->update();
    showSelectedCount();
}

void MailingForm::headerClicked(int section)
{
    // The section is a logical column. An index outside the columns gives an empty name and ends
    // the click.
    const QString field = table().columns().value(section).name;
    if (field.isEmpty())
        return;
    // The grid's own marker cycle: another column becomes the sorted one, ascending; the
    // sorted one turns its direction.
    if (field != m_sortedField) {
        m_sortedField = field;
        m_sortMarker = SortMarker::Up;
    } else if (m_sortMarker == SortMarker::Up) {
        m_sortMarker = SortMarker::Down;
    } else if (m_sortMarker == SortMarker::Down) {
        m_sortMarker = SortMarker::Up;
    }
    gridTitleClick(section);
}

void MailingForm::gridTitleClick(int)
{
    // Recipients among the visible rows are cleared before the order changes.
    deselectAll();
    applySort();
}

void MailingForm::applySort()
{
    desk::data::MemTable &t = table();
    QHeaderView *header = m_grid->horizontalHeader();
    // With no field or no marker the table goes back to its unsorted order and the indicator is
    // hidden.
    if (m_sortedField.isEmpty() || m_sortMarker == SortMarker::None) {
        t.removeSort();
        header->setSortIndicatorShown(false);
        return;
    }
    const Qt::SortOrder order =
        m_sortMarker == SortMarker::Up ? Qt::AscendingOrder : Qt::DescendingOrder;
    // When the table refuses the field, field and marker are reset, so the window stores no sort
    // for it.
    if (!t.sortBy(m_sortedField, order)) {
        m_sortedField.clear();
        m_sortMarker = SortMarker::None;
        header->setSortIndicatorShown(false);
        desk::common::prompter().error(
            windowTitle(), QStringLiteral("L'ordinamento su questo campo non è possibile"));
        return;
    }
    header->setSortIndicatorShown(true);
    header->setSortIndicator(t.columnIndex(m_sortedField), order);
}

void MailingForm::preselectUnsent(const std::function<int(int rowId)> &sends)
{
    // Repaints stop during the loop; the scope guard turns them back on on any exit, exceptions
    // included.
    setUpdatesEnabled(false);
    const auto thaw = qScopeGuard([this] { setUpdatesEnabled(true); });
    desk::data::MemTable &t = table();
    // The rows whose sends(id) is 0 become the whole recipient set, and the current row goes to
    // the first of them in view order, or to the last row when none is unsent. With ids {4,7,9}
    // and sends {2,0,0}, the set is {7,9} and row 7 is located.
    m_selected.clear();
    int firstUnsent = 0;
    const QList<int> ids = t.isOpen() ? t.visibleIds() : QList<int>();
    for (int id : ids) {
        if (sends(id) == 0) {
            m_selected.insert(id);
            if (firstUnsent == 0)
                firstUnsent = id;
        }
    }
    if (firstUnsent != 0)
        t.locate(firstUnsent);
    else if (!ids.isEmpty())
        t.locate(ids.last());
    m_grid->viewport()->update();
    showSelectedCount();
}

bool MailingForm::loadOptionsAndTestSmtp()
{
    // The options are read in the window's transaction. The subject and both templates get the
    // agency's name through withAgency.
    m_options = desk::options::MessagingOptions::read(*m_transaction);
    m_subject->setText(MessageTexts::withAgency(m_options.subjectTemplate, m_options.agencyName));
    m_subject->setCursorPosition(0); // a subject longer than its box shows from its start
    m_emailText->setPlainText(
        MessageTexts::withAgency(m_options.emailTemplate, m_options.agencyName));
    m_smsText->setPlainText(MessageTexts::withAgency(m_options.smsTemplate, m_options.agencyName));
    // The result is the SMTP check, made with the window's title.
    return desk::options::checkSmtpReady(m_options, windowTitle());
}

void MailingForm::enableSendButtons(bool email, bool sms)
{
    m_sendEmail->setEnabled(email);
    m_sendSms->setEnabled(sms);
}

QString MailingForm::mainPhotoPath(int listingId)
{
    platform::db::Query q(*m_transaction,
                          QStringLiteral("select PATH_IMAGE from PHOTOGALLERY where "
                                         "ID_ANNUNCIO_IMMOBILE=:ID order by PRINCIPALE desc, "
                                         "ID_PHOTOGALLERY"));
    q.bindInt(QStringLiteral("ID"), listingId);
    q.execute();
    // The main photo comes first (PRINCIPALE descending), then the lowest gallery ID. A missing or
    // blank path gives an empty string; any other path is resolved against the current media
    // paths.
    if (!q.next() || q.asText(0).trimmed().isEmpty())
        return {};
    return desk::media::MediaPaths::current().resolve(q.asText(0).trimmed());
}

QString MailingForm::subjectText() const
{
    return m_subject->text();
}

QString MailingForm::emailTemplateText() const
{
    return m_emailText->toPlainText();
}

QString MailingForm::smsTemplateText() const
{
    return m_smsText->toPlainText();
}

QString MailingForm::commonProblem(Kind kind) const
{
    using platform::net::isValidHeaderText;
    using platform::net::isValidMailAddress;
    // The first problem found is returned, or an empty string when there is none. E-mail checks
    // the subject, the agency's address and name, then the subject through SendLog::problem. SMS
    // by mail checks the SMS account's address. The gateway route has no check here.
    if (kind == Kind::Email) {
        if (!isValidHeaderText(subjectText()))
            return QStringLiteral("L'oggetto non può contenere un a capo.");
        if (!isValidMailAddress(m_options.agencyEmail))
            return QStringLiteral("L'indirizzo EMail dell'agenzia \"%1\" non è valido.")
                .arg(m_options.agencyEmail);
        if (!isValidHeaderText(m_options.agencyName))
            return QStringLiteral("Il nome dell'agenzia non può contenere un a capo.");
        SendLogEntry subjectOnly;
        subjectOnly.subject = subjectText();
        return SendLog::problem(subjectOnly);
    }
    if (kind == Kind::SmsByMail && !isValidMailAddress(m_options.smsAccount))
        return QStringLiteral("L'indirizzo EMail per l'invio di SMS \"%1\" non è valido.")
            .arg(m_options.smsAccount);
    return {};
}

std::unique_ptr<MessageChannel> MailingForm::channel(Kind kind) const
{
    // Each run gets a new gateway channel, with the configured address and the options'
    // credentials; every other kind goes through SMTP.
    if (kind == Kind::SmsGateway) {
        platform::net::TCirloSMS gateway(GatewayChannel::configuredAddress());
        gateway.CirloUser = m_options.gatewayUser();
        gateway.CirloPwd = m_options.gatewayPassword();
        return std::make_unique<GatewayChannel>(gateway);
    }
    return std::make_unique<SmtpChannel>(m_options.smtpSettings());
}

void MailingForm::ButtonInviaEMailSMSClick(Medium medium)
{
    // A click while a run lasts, or with the table closed, does nothing.
    if (m_running || !table().isOpen())
        return;
    const Kind kind = medium == Medium::Email                                  ? Kind::Email
                      : m_options.smsRoute == desk::options::SmsRoute::Gateway ? Kind::SmsGateway
                                                                               : Kind::SmsByMail;
    const QString problem = commonProblem(kind);
    if (!problem.isEmpty()) {
        desk::common::prompter().error(windowTitle(), problem);
        return;
    }
    // The scope guard ends the running state on every exit, exceptions included.
    setRunning(true);
    const auto done = qScopeGuard([this] { setRunning(false); });
    // The current row is remembered so the window can return to it after the run.
    const int remembered = table().currentId();
    QList<int> rows;
    // Recipients go in the view's order, and selected IDs of hidden rows are left out. With view
    // 5,3,8 and selected {8,5,1}, the rows are 5 and 8.
    for (int id : table().visibleIds())
        if (m_selected.contains(id))
            rows << id;
    std::unique_ptr<MessageChannel> messages = channel(kind);
    desk::common::TFormAttesa progress(this);
    MailingRun run(*m_transaction, *messages, progress, desk::common::prompter(), windowTitle());
    const MailingResult result = run.run(
        rows, [this, kind](int id) { return prepareMessage(id, kind); },
        kind == Kind::Email ? QStringLiteral("Invio EMail") : QStringLiteral("Invio SMS"));
    // Only IDs not in sentRowIds stay selected, so another click goes to those alone.
    for (int id : result.sentRowIds)
        m_selected.remove(id);
    // A run that never started returns to the remembered row without finishRun.
    if (!result.started) {
        table().locate(remembered);
        return;
    }
    table().locate(remembered);
    finishRun(result);
    showSelectedCount();
}

void MailingForm::showRecords(const QList<int> &ids)
{
    table().showView(desk::data::MemTableView::ofRecords(ids));
}

void MailingForm::firstRow()
{
    table().first();
}

void MailingForm::reopen(desk::data::MemTable &t)
{
    // Closing and opening again reloads the table; the window's own sort is applied again only to
    // its own table.
    t.close();
    t.open();
    if (&t == &table())
        applySort();
}

void MailingForm::refreshSearchTable(desk::data::MemTable &t, desk::common::SearchKind kind,
                                     int locate)
{
    // The search table is always closed, and opened again only while that search is open, with the
    // search's sort and the given row located.
    desk::common::WindowCommands &commands = desk::common::windowCommands();
    t.close();
    if (!commands.isSearchOpen(kind))
        return;
    t.open();
    commands.reapplySearchSort(kind);
    t.locate(locate);
}

void MailingForm::setRunning(bool running)
{
    m_running = running;
    for (QWidget *w : m_runLocked)
        w->setEnabled(!running);
    if (running) {
        // The enabled states are kept in dynamic properties, so a button disabled before the run
        // stays disabled after it.
        m_sendEmail->setProperty("wasEnabled", m_sendEmail->isEnabled());
        m_sendSms->setProperty("wasEnabled", m_sendSms->isEnabled());
        m_sendEmail->setEnabled(false);
        m_sendSms->setEnabled(false);
        setCursor(Qt::WaitCursor);
    } else {
        m_sendEmail->setEnabled(m_sendEmail->property("wasEnabled").toBool());
        m_sendSms->setEnabled(m_sendSms->property("wasEnabled").toBool());
        unsetCursor();
    }
}

bool MailingForm::canClose()
{
    return !m_running;
}

void MailingForm::chooseColumns()
{
    desk::data::MemTable &t = table();
    const QStringList shown = gridColumns();
    QStringList titles;
    QList<bool> visible;
    QList<int> logical;
    // Only listed columns that the table has are offered, in list order. `logical` maps each
    // dialog position back to its column.
    for (const QString &name : shown) {
        const int c = t.columnIndex(name);
        if (c < 0)
            continue;
        titles << t.columns().at(c).caption();
        visible << !m_grid->isColumnHidden(c);
        logical << c;
    }
    desk::common::ColumnChooserDialog dialog(titles, visible, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<bool> chosen = dialog.visibleColumns();
    for (int i = 0; i < chosen.size() && i < logical.size(); ++i)
        m_grid->setColumnHidden(logical.at(i), !chosen.at(i));
}

void MailingForm::saveProperties(desk::common::FormStorage &storage)
{
    // Only the sort is stored for the grid.
    storage.saveGridSort(m_gridName, m_sortedField, m_sortMarker);
}

void MailingForm::restoreProperties(desk::common::FormStorage &storage)
{
    m_sortedField = storage.sortedField(m_gridName);
    m_sortMarker = storage.sortMarker(m_gridName);
    // A stored field the table no longer has is dropped along with its marker.
    if (table().columnIndex(m_sortedField) < 0) {
        m_sortedField.clear();
        m_sortMarker = SortMarker::None;
    }
}

void MailingForm::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    ChildForm::closeEvent(event);
    // The table is closed only when the close went through.
    if (event->isAccepted())
        desk::common::runGuarded([this] { table().close(); });
}

} // namespace outbound::messaging
