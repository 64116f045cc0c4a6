/*
 * Runs the window that sends queued listings to magazines by mail: a combo of magazines, read-only
 * fields and an editable note for the chosen one, its queue grid, and buttons that remove, flag
 * and send queue rows. All reads and writes share m_transaction, and each write goes through
 * commitWrite, which commits retaining or rolls back and rethrows. firstShowing queues formShow,
 * which reads messaging options, tests SMTP and fills the combo through loadMagazines. Choosing a
 * magazine posts the pending note first, then showMagazine refreshes the fields and
 * reloadMagazineQueue the grid. Listings arrive by drop (dropListingText) or by handOverListings,
 * both through queueListing. While m_running is set by setRunning, the controls are disabled and
 * the handlers return early.
 */
#include "outbound/magazines/TFormInvioAnnunciARiviste.h"

#include "outbound/magazines/MagazineChecks.h"
#include "outbound/magazines/MagazineListModel.h"
#include "outbound/magazines/MagazineQueue.h"
#include "outbound/magazines/MagazineQueueModel.h"
#include "outbound/magazines/MagazineSending.h"
#include "outbound/magazines/MagazineStore.h"
#include "outbound/magazines/MinimiseOnlyFrame.h"
#include "outbound/magazines/SearchBeside.h"

#include "desk/options/SmtpReadiness.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/ListingDragText.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/common/TFormAttesa.h"
#include "desk/media/MediaNavigator.h"
#include "platform/db/Transaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

#include <initializer_list>
#include <type_traits>

namespace outbound::magazines {

namespace {

using desk::common::guarded;
using desk::common::prompter;
using desk::common::runGuarded;

// Keys under which saveProperties and restoreProperties keep the copy checkbox state and the copy
// address.
const char *const kCheckCcKey = "CheckBoxInvioCC.Checked";
const char *const kCopyAddressKey = "EditCC.Text";

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// The return type is deduced: a void write returns nothing, any other returns the write's result
// after the commit. On any exception the rollback runs through runGuarded and the original
// exception is rethrown to the caller.
template <typename Write> auto TFormInvioAnnunciARiviste::commitWrite(Write write)
{
    try {
        // if constexpr is needed because `auto result = write()` cannot be formed for a void
        // write.
        if constexpr (std::is_void_v<std::invoke_result_t<Write>>) {
            write();
            m_transaction->commitRetaining();
        } else {
            auto result = write();
            m_transaction->commitRetaining();
            return result;
        }
    } catch (...) {
        runGuarded([this] { m_transaction->rollbackRetaining(); });
        throw;
    }
}

TFormInvioAnnunciARiviste::TFormInvioAnnunciARiviste(QWidget *parent)
    : ChildForm(QStringLiteral("FormInvioAnnunciARiviste"), Placement::SizeAndPosition, {}, parent)
{
    setWindowTitle(QStringLiteral("Invio Annunci a Riviste"));
    // Created in the constructor, before formShow or any handler reads through it.
    m_transaction =
        std::make_unique<platform::db::Transaction>(desk::common::mainWindowServices().database());

    m_queueModel = new MagazineQueueModel(this);
    // A photo change asked for in the grid's model is passed on to setPhoto with its row and new
    // state.
    connect(m_queueModel, &MagazineQueueModel::photoChangeRequested, this,
            [this](int row, bool photo) { runGuarded([&] { setPhoto(row, photo); }); });
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGridInviiRivista"));
    m_grid->setModel(m_queueModel);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setDefaultSectionSize(17);
    m_grid->verticalHeader()->setFixedWidth(12);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // A designWidth of 0 or less leaves Qt's default width for that column.
    for (int c = 0; c < MagazineQueueModel::ColumnCount; ++c) {
        if (MagazineQueueModel::designWidth(c) > 0)
            m_grid->setColumnWidth(c, MagazineQueueModel::designWidth(c));
    }
    connect(m_grid, &QTableView::doubleClicked, this, guarded([this] { ButtonAnnuncioClick(); }));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(buildTopPanel());
    layout->addWidget(buildMagazinePanel());
    layout->addWidget(m_grid, 1);
    layout->addWidget(buildBottomPanel());

    // DropTextTarget: the whole window takes the dragged listings; its text fields do not.
    setAcceptDrops(true);
    // Must follow the panel builders: findChildren then reaches every line edit they created,
    // read-only fields and the copy address included, so drops on them reach this form's
    // dropEvent.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setAcceptDrops(false);
    m_note->setAcceptDrops(false);
    // A QPlainTextEdit takes drops on its viewport, so both the widget and the viewport are
    // switched off.
    m_note->viewport()->setAcceptDrops(false);

    setMinimumSize(671, 363);
    // Wide enough for every column of the queue in the program's font.
    resize(720, 390);
}

TFormInvioAnnunciARiviste::~TFormInvioAnnunciARiviste()
{
    // Every change is committed when made; this ends the transaction.
    runGuarded([this] {
        // Commits only when the transaction is still active.
        if (m_transaction->isActive())
            m_transaction->commit();
    });
}

void TFormInvioAnnunciARiviste::openSearchBeside()
{
    desk::common::windowCommands().openSearch(desk::common::SearchKind::Listings);
    // The search comes up as the active window; the drag needs both windows in view.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    QMdiSubWindow *search = area ? area->activeSubWindow() : nullptr;
    // When the search did not become the active window, the active sub-window is this one and is
    // left where it is.
    if (search && search != frame)
        SearchBeside::place(*frame, *search);
}

QWidget *TFormInvioAnnunciARiviste::buildTopPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelTop"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Rivista:"), panel));
    m_magazineChoice = new QComboBox(panel);
    m_magazineChoice->setObjectName(QStringLiteral("JvDBSearchComboBox"));
    m_magazineChoice->setMinimumWidth(230);
    connect(m_magazineChoice, &QComboBox::activated, this,
            [this](int index) { runGuarded([&] { chooseMagazine(index); }); });
    row->addWidget(m_magazineChoice);
    row->addSpacing(12);

    auto *hints = new QVBoxLayout;
    hints->setSpacing(0);
    auto *first = new QHBoxLayout;
    first->setSpacing(4);
    first->addWidget(
        new QLabel(QStringLiteral("Per inserire un annuncio, trascinarlo dalla"), panel));
    auto *link =
        new QLabel(QStringLiteral("<a href=\"ricerca\">Finestra di Ricerca Annunci</a>"), panel);
    link->setObjectName(QStringLiteral("LabelNote2"));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    link->setCursor(Qt::PointingHandCursor);
    connect(link, &QLabel::linkActivated, this, guarded([this] { openSearchBeside(); }));
    first->addWidget(link);
    first->addStretch();
    hints->addLayout(first);
    auto *check = new QLabel(
        QStringLiteral("Verificare che gli annunci scelti abbiano la Descrizione Vetrina "
                       "valorizzata"),
        panel);
    check->setWordWrap(true); // the window at its smallest still shows all of it
    hints->addWidget(check);
    row->addLayout(hints, 1);
    return panel;
}

QWidget *TFormInvioAnnunciARiviste::buildMagazinePanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelRivista"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // Each entry gives a row, a logical column (0 or 2) and a span in logical columns. Logical
    // column c becomes grid column 2c for the caption and 2c+1 for the edit, and a span s covers
    // 2s-1 grid columns. EMail (column 0, span 3) thus fills grid columns 1 to 5, under the Fax
    // caption (4) and edit (5). The note uses grid column 6.
    const struct {
        const char *label;
        const char *name;
        int row;
        int column;
        int span;
    } fields[] = {
        {"EMail", "DBEditEmail", 0, 0, 3},
        {"Telefono", "DBEditTelefono", 1, 0, 1},
        {"Fax", "DBEditFax", 1, 2, 1},
        {"Referente", "DBEditReferente", 2, 0, 3},
        {"N° Max Annunci", "DBEditNAnnunci", 3, 0, 1},
        {"Periodicità", "DBEditPeriodicita", 3, 2, 1},
        {"Data Ult. Invio", "DBEditDataUltInvio", 4, 0, 1},
        {"Data Prevista Prox. Invio", "DBEditDataProxInvio", 4, 2, 1},
    };
    for (const auto &f : fields) {
        auto *edit = new QLineEdit(panel);
        edit->setObjectName(QLatin1String(f.name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        grid->addWidget(caption(QString::fromUtf8(f.label), panel), f.row, f.column * 2);
        grid->addWidget(edit, f.row, f.column * 2 + 1, 1, f.span * 2 - 1);
        // m_fields keeps this table's order, which showMagazine's list of values and the index 6
        // below depend on.
        m_fields << edit;
    }
    // "Data Ult. Invio" shows the time of the sending as well.
    m_fields.at(6)->setMinimumWidth(
        m_fields.at(6)->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) +
        12);
    auto *noteLabel = new QLabel(QStringLiteral("Note (vanno su EMail):"), panel);
    m_note = new QPlainTextEdit(panel);
    m_note->setObjectName(QStringLiteral("DBMemoNote"));
    m_note->setTabChangesFocus(true);
    noteLabel->setBuddy(m_note);
    grid->addWidget(noteLabel, 0, 6);
    grid->addWidget(m_note, 1, 6, 4, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);
    grid->setColumnStretch(6, 2);
    // Text loaded by the code is bracketed by m_loading, so only the user's typing marks the note
    // as pending.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_noteModified = true;
    });
    // Lets eventFilter see the note losing focus, which posts the note.
    m_note->installEventFilter(this);
    return panel;
}

QWidget *TFormInvioAnnunciARiviste::buildBottomPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelBottom"));
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);

    auto *first = new QHBoxLayout;
    first->addWidget(new desk::media::MediaNavigator(m_grid, panel));
    first->addStretch();
    m_photoForAll = new QCheckBox(QStringLiteral("Foto per Tutti"), panel);
    m_photoForAll->setObjectName(QStringLiteral("CheckBoxFotoTutti"));
    // RightToLeft puts the caption to the left of the box.
    m_photoForAll->setLayoutDirection(Qt::RightToLeft); // the caption on the left
    connect(m_photoForAll, &QCheckBox::clicked, this,
            [this](bool checked) { runGuarded([&] { CheckBoxFotoTuttiClick(checked); }); });
    first->addWidget(m_photoForAll);
    first->addSpacing(16);
    m_copyTo = new QCheckBox(QStringLiteral("Invio Annunci CC a:"), panel);
    m_copyTo->setObjectName(QStringLiteral("CheckBoxInvioCC"));
    m_copyAddress = new QLineEdit(panel);
    m_copyAddress->setObjectName(QStringLiteral("EditCC"));
    m_copyAddress->setMaxLength(80);
    m_copyAddress->setMinimumWidth(190);
    first->addWidget(m_copyTo);
    first->addWidget(m_copyAddress);
    rows->addLayout(first);

    auto *second = new QHBoxLayout;
    m_send = button(QStringLiteral("Esegui Invio"), "ButtonInvio", panel);
    m_delete = button(QStringLiteral("Elimina Invio"), "ButtonElimina", panel);
    m_deleteAll = button(QStringLiteral("Elimina Tutto"), "ButtonEliminaTutto", panel);
    m_listing = button(QStringLiteral("Vai all'Annuncio"), "ButtonAnnuncio", panel);
    m_exit = button(QStringLiteral("Uscita"), "ButtonUscita", panel);
    // These four start disabled until updateQueueButtons finds rows; Uscita is disabled only by
    // setRunning.
    for (QPushButton *b : {m_send, m_delete, m_deleteAll, m_listing}) {
        b->setEnabled(false);
        second->addWidget(b);
    }
    second->addStretch();
    second->addWidget(m_exit);
    rows->addLayout(second);
    connect(m_send, &QPushButton::clicked, this, guarded([this] { ButtonInvioClick(); }));
    connect(m_delete, &QPushButton::clicked, this, guarded([this] { ButtonEliminaClick(); }));
    connect(m_deleteAll, &QPushButton::clicked, this,
            guarded([this] { ButtonEliminaTuttoClick(); }));
    connect(m_listing, &QPushButton::clicked, this, guarded([this] { ButtonAnnuncioClick(); }));
    connect(m_exit, &QPushButton::clicked, this, guarded([this] { close(); }));
    return panel;
}

void TFormInvioAnnunciARiviste::firstShowing()
{
    keepMinimiseButtonOnly(this);
    // After the window is on screen: the mail-server test takes a moment.
    QMetaObject::invokeMethod(this, guarded([this] { formShow(); }), Qt::QueuedConnection);
}

void TFormInvioAnnunciARiviste::formShow()
{
    // m_ready is set however formShow ends, even when a step throws.
    const auto ready = qScopeGuard([this] { m_ready = true; });
    m_options = desk::options::MessagingOptions::read(*m_transaction);
    m_smtpReady = testSmtp();
    // Defaults to the agency address only when restoreProperties left the field empty.
    if (m_copyAddress->text().isEmpty())
        m_copyAddress->setText(m_options.agencyEmail);
    // The ID 0 matches no magazine, so the first one, if any, becomes current.
    loadMagazines(0);
}

bool TFormInvioAnnunciARiviste::testSmtp()
{
    // Nothing can be closed or started while the test runs.
    setRunning(true);
    // The guard leaves the running state even when checkSmtpReady throws.
    const auto done = qScopeGuard([this] { setRunning(false); });
    return desk::options::checkSmtpReady(m_options, windowTitle());
}

void TFormInvioAnnunciARiviste::loadMagazines(int magazineId)
{
    m_magazines = MagazineStore(*m_transaction).list();
    m_loading = true;
    m_magazineChoice->clear();
    // -1 only for an empty list. For IDs [5, 9], magazineId 9 gives index 1, while 7 or 0 keeps
    // index 0.
    int index = m_magazines.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_magazines.size(); ++i) {
        m_magazineChoice->addItem(m_magazines.at(i).description, m_magazines.at(i).id);
        if (m_magazines.at(i).id == magazineId)
            index = i;
    }
    m_magazineChoice->setCurrentIndex(index);
    m_loading = false;
    m_magazineIndex = index;
    showMagazine();
}

void TFormInvioAnnunciARiviste::chooseMagazine(int index)
{
    // Re-choosing the magazine already shown keeps the note and queue as they are.
    if (index == m_magazineIndex)
        return;
    // A pending edit of the note belongs to the magazine shown until now.
    postNote();
    // An index outside m_magazines becomes -1 (no magazine), and the combo is set to match.
    m_magazineIndex = index >= 0 && index < m_magazines.size() ? index : -1;
    m_magazineChoice->setCurrentIndex(m_magazineIndex);
    showMagazine();
}

const MagazineRecord *TFormInvioAnnunciARiviste::currentMagazine() const
{
    if (m_magazineIndex < 0 || m_magazineIndex >= m_magazines.size())
        return nullptr;
    return &m_magazines.at(m_magazineIndex);
}

void TFormInvioAnnunciARiviste::showMagazine()
{
    const MagazineRecord *m = currentMagazine();
    // With no magazine, a default record fills the fields, and the two numbers are left blank
    // instead of showing its values.
    const MagazineRecord none;
    const MagazineRecord &shown = m ? *m : none;
    const QDate next = shown.nextSendingDate();
    const QStringList values = {
        shown.email,
        shown.phone,
        shown.fax,
        shown.contact,
        m ? QString::number(shown.maxListings) : QString(),
        m ? QString::number(shown.interval) : QString(),
        sendingMomentText(shown),
        next.isValid() ? next.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
    };
    for (int i = 0; i < m_fields.size(); ++i) {
        // value() gives an empty string for an index past the end of the list.
        m_fields.at(i)->setText(values.value(i));
        // Cursor at 0 so that long text shows its beginning.
        m_fields.at(i)->setCursorPosition(0);
    }
    m_loading = true;
    m_note->setPlainText(shown.note);
    m_loading = false;
    // With no magazine there is nothing to store a note on, so it cannot be edited.
    m_note->setReadOnly(m == nullptr);
    m_noteModified = false;
    reloadMagazineQueue();
}

bool TFormInvioAnnunciARiviste::postNote()
{
    const MagazineRecord *shown = currentMagazine();
    // Nothing to do when the note is unchanged, no magazine is shown, or a post is already
    // running. The message boxes below run an event loop in which a queued post from eventFilter
    // could otherwise start a second one.
    if (!m_noteModified || !shown || m_postingNote)
        return true;
    m_postingNote = true;
    const auto done = qScopeGuard([this] { m_postingNote = false; });
    MagazineRecord &magazine = m_magazines[m_magazineIndex];
    const QString note = m_note->toPlainText();
    MagazineStore store(*m_transaction);
    // updateNote receives the note as this window last had it along with the new text; a
    // ChangedElsewhere result leads to the question below.
    MagazineWrite written =
        commitWrite([&] { return store.updateNote(magazine.id, magazine.note, note); });
    if (written == MagazineWrite::ChangedElsewhere) {
        const bool replace = prompter().askYesNo(
            windowTitle(),
            QStringLiteral("La nota della rivista è stata modificata da un'altra postazione dopo "
                           "l'apertura di questa finestra.\r\rSostituirla con quella scritta "
                           "qui?"),
            desk::common::Reply::No, desk::common::MessageIcon::Warning);
        if (!replace) {
            // The note as stored now is the one shown (and mailed).
            const std::optional<MagazineRecord> stored = store.load(magazine.id);
            if (stored) {
                magazine.note = stored->note;
                m_loading = true;
                m_note->setPlainText(magazine.note);
                m_loading = false;
                m_noteModified = false;
                return true;
            }
            written = MagazineWrite::Gone;
        } else {
            // The result of the overwrite replaces written and still passes through the Gone check
            // below.
            written = commitWrite([&] { return store.updateNote(magazine.id, {}, note, true); });
        }
    }
    if (written == MagazineWrite::Gone) {
        prompter().error(windowTitle(),
                         QStringLiteral("La rivista non esiste più: potrebbe essere stata "
                                        "eliminata da un'altra postazione. La nota non è stata "
                                        "memorizzata."));
        // false tells ButtonInvioClick not to send.
        return false;
    }
    // The cached record now holds the stored note, so the next post compares against it.
    magazine.note = note;
    m_noteModified = false;
    return true;
}

void TFormInvioAnnunciARiviste::reloadMagazineQueue()
{
    // The current row's ID is taken before the model is replaced, so that row, found again by ID,
    // stays current.
    const int remembered = currentQueueRowId();
    const MagazineRecord *m = currentMagazine();
    m_queueModel->setRows(m ? MagazineQueue(*m_transaction).rows(m->id) : QList<QueueRow>());
    locateQueueRow(remembered);
    updateQueueButtons();
}

void TFormInvioAnnunciARiviste::locateQueueRow(int queueRowId)
{
    if (m_queueModel->rowCount() == 0)
        return;
    // A negative rowOf result maps to the first row; the column stays as it was, 0 when none.
    const int row = std::max(0, m_queueModel->rowOf(queueRowId));
    const int column = std::max(0, m_grid->currentIndex().column());
    m_grid->setCurrentIndex(m_queueModel->index(row, column));
    m_grid->scrollTo(m_queueModel->index(row, column));
}

int TFormInvioAnnunciARiviste::currentQueueRowId() const
{
    const QModelIndex current = m_grid->currentIndex();
    // 0 stands for no current row.
    if (!current.isValid() || current.row() >= m_queueModel->rowCount())
        return 0;
    return m_queueModel->rows().at(current.row()).id;
}

void TFormInvioAnnunciARiviste::updateQueueButtons()
{
    // Sending also needs the SMTP test to have passed.
    const bool rows = m_queueModel->rowCount() > 0 && !m_running;
    m_send->setEnabled(rows && m_smtpReady);
    m_delete->setEnabled(rows);
    m_deleteAll->setEnabled(rows);
    m_listing->setEnabled(rows);
}

void TFormInvioAnnunciARiviste::listingSaved(int listingId)
{
    Q_UNUSED(listingId);
    // Any saved listing reloads the queue, which shows listing data; skipped while running.
    if (!m_running)
        reloadMagazineQueue();
}

void TFormInvioAnnunciARiviste::dragEnterEvent(QDragEnterEvent *event)
{
    // Text is accepted as a copy, and only while nothing is running.
    if (!m_running && event->mimeData()->hasText()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void TFormInvioAnnunciARiviste::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_running && event->mimeData()->hasText()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void TFormInvioAnnunciARiviste::dropEvent(QDropEvent *event)
{
    if (m_running || !event->mimeData()->hasText())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Handled once the drag is over: its messages must not hold up the drag source.
    const QString text = event->mimeData()->text();
    // The text is captured by value because the event and its mime data do not outlive this call.
    QMetaObject::invokeMethod(this, guarded([this, text] { dropListingText(text); }),
                              Qt::QueuedConnection);
}

void TFormInvioAnnunciARiviste::dropListingText(const QString &text)
{
    const auto drag = desk::common::ListingDragText::parse(text);
    // A listingId of 0 means the text held no listing. m_running is checked again because a run
    // may have started before the queued call arrived.
    if (drag.listingId == 0 || m_running)
        return;
    // Brings this window forward before any message about the drop.
    desk::common::mainWindowServices().raiseChildForm(this);
    int rowId = 0;
    // On success rowId receives the new queue row's ID, which is made current after the reload.
    const QueueAdd added = queueListing(drag.listingId, drag.photo, &rowId);
    if (added != QueueAdd::Added) {
        tellNotQueued(added);
        return;
    }
    reloadMagazineQueue();
    locateQueueRow(rowId);
}

void TFormInvioAnnunciARiviste::handOverListings(const QList<int> &listingIds)
{
    if (m_running)
        return;
    desk::common::mainWindowServices().raiseChildForm(this);
    int lastRowId = 0;
    QList<QueueAdd> leftOut;
    for (const int listingId : listingIds) {
        if (listingId <= 0)
            continue;
        int rowId = 0;
        // Each listing is queued with the photo flag that photoFlag reads for it.
        const QString photo = MagazineQueue(*m_transaction).photoFlag(listingId);
        const QueueAdd added = queueListing(listingId, photo, &rowId);
        if (added == QueueAdd::Added) {
            lastRowId = rowId;
            continue;
        }
        // Each reason is told once, however many listings hit it.
        if (!leftOut.contains(added))
            leftOut << added;
        // The rest cannot be queued either.
        if (added == QueueAdd::Full || added == QueueAdd::MagazineGone)
            break;
    }
    // A gone magazine reloads the combo in tellNotQueued, which reloads the queue as well, so the
    // reload is skipped here.
    if (!leftOut.contains(QueueAdd::MagazineGone)) {
        reloadMagazineQueue();
        if (lastRowId != 0)
            locateQueueRow(lastRowId);
    }
    for (const QueueAdd reason : leftOut)
        tellNotQueued(reason);
}

QueueAdd TFormInvioAnnunciARiviste::queueListing(int listingId, const QString &photo, int *rowId)
{
    const MagazineRecord *m = currentMagazine();
    // With no magazine, the reason reported is Full, which gives the "maximum reached" message.
    if (!m)
        return QueueAdd::Full; // no magazine: nothing may be queued
    MagazineQueue queue(*m_transaction);
    // Each listing is added in its own committed write.
    return commitWrite([&] { return queue.add(m->id, listingId, photo, rowId); });
}

void TFormInvioAnnunciARiviste::tellNotQueued(QueueAdd reason)
{
    switch (reason) {
    case QueueAdd::Full:
        prompter().error(windowTitle(), QStringLiteral("Impossibile aggiungere altri Annunci. Il "
                                                       "Numero Massimo è già stato raggiunto"));
        return;
    case QueueAdd::AlreadyQueued:
        prompter().error(windowTitle(),
                         QStringLiteral("L'Annuncio che si vuole inserire è già presente nella "
                                        "lista degli annunci da inviare"));
        return;
    case QueueAdd::ListingGone:
        prompter().error(windowTitle(),
                         QStringLiteral("L'annuncio non esiste più: potrebbe essere stato "
                                        "eliminato da un'altra postazione."));
        return;
    case QueueAdd::MagazineGone:
        prompter().error(windowTitle(),
                         QStringLiteral("La rivista non esiste più: potrebbe essere stata "
                                        "eliminata da un'altra postazione."));
        // Reloads the combo; the first magazine left becomes current.
        loadMagazines(0);
        return;
    case QueueAdd::Added:
        return;
    }
}

void TFormInvioAnnunciARiviste::ButtonEliminaClick()
{
    const int rowId = currentQueueRowId();
    if (rowId == 0 || m_running)
        return;
    if (!prompter().askYesNo(QStringLiteral("Eliminazione Invio a Rivista"),
                             QStringLiteral("Conferma l'eliminazione dell'Annuncio selezionato "
                                            "dagli invii per la rivista corrente?"),
                             desk::common::Reply::No, desk::common::MessageIcon::Warning))
        return;
    // The position is taken before the reload. With 5 rows and the last (row 4) deleted, 4 rows
    // remain and min(4, 3) selects row 3; otherwise the follower moves up into row.
    const int row = m_grid->currentIndex().row();
    commitWrite([&] { MagazineQueue(*m_transaction).remove({rowId}); });
    reloadMagazineQueue();
    // The row that followed the deleted one becomes current.
    if (m_queueModel->rowCount() > 0)
        locateQueueRow(m_queueModel->rows().at(std::min(row, m_queueModel->rowCount() - 1)).id);
}

void TFormInvioAnnunciARiviste::ButtonEliminaTuttoClick()
{
    if (m_queueModel->rowCount() == 0 || m_running)
        return;
    if (!prompter().askYesNo(QStringLiteral("Eliminazione Invii a Rivista"),
                             QStringLiteral("Conferma l'eliminazione di tutti gli Annunci "
                                            "selezionati per la rivista corrente?"),
                             desk::common::Reply::No, desk::common::MessageIcon::Warning))
        return;
    // The rows the user sees: one added meanwhile by another seat stays.
    QList<int> ids;
    for (const QueueRow &row : m_queueModel->rows())
        ids << row.id;
    commitWrite([&] { MagazineQueue(*m_transaction).remove(ids); });
    reloadMagazineQueue();
}

void TFormInvioAnnunciARiviste::CheckBoxFotoTuttiClick(bool checked)
{
    if (m_running)
        return;
    QList<int> ids;
    for (const QueueRow &row : m_queueModel->rows())
        ids << row.id;
    // Every row of the shown queue gets the same flag, and the reload shows the stored result.
    commitWrite([&] { MagazineQueue(*m_transaction).setPhoto(ids, checked); });
    reloadMagazineQueue();
}

void TFormInvioAnnunciARiviste::setPhoto(int row, bool photo)
{
    if (m_running || row < 0 || row >= m_queueModel->rowCount())
        return;
    const int id = m_queueModel->rows().at(row).id;
    commitWrite([&] { MagazineQueue(*m_transaction).setPhoto({id}, photo); });
    // Only that model row is updated, without a reload, so the current row and scroll position
    // stay.
    m_queueModel->setPhoto(row, photo);
}

void TFormInvioAnnunciARiviste::ButtonAnnuncioClick()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid() || current.row() >= m_queueModel->rowCount())
        return;
    const int listingId = m_queueModel->rows().at(current.row()).listingId;
    // A listingId of 0 means the row has no listing to open.
    if (listingId != 0)
        desk::common::windowCommands().editListing(listingId);
}

void TFormInvioAnnunciARiviste::ButtonInvioClick()
{
    const MagazineRecord *shown = currentMagazine();
    if (m_running || !shown || !m_smtpReady || m_queueModel->rowCount() == 0)
        return;
    // The copy address is used only when the checkbox is ticked, trimmed.
    const QString copyAddress = m_copyTo->isChecked() ? m_copyAddress->text().trimmed() : QString();
    const QString problem = MagazineChecks::sendingProblem(
        m_options.agencyName, m_options.agencyEmail, shown->email.trimmed(), copyAddress);
    if (!problem.isEmpty()) {
        prompter().error(windowTitle(), problem);
        return;
    }
    if (!prompter().askYesNo(
            windowTitle(),
            QStringLiteral("Conferma l'Invio degli Annunci selezionati alla Rivista Corrente?")))
        return;
    // The note goes into the mail, so it is stored first; a magazine found gone stops the sending.
    if (!postNote())
        return;
    const int magazineId = shown->id;
    // Sending works on a copy with the email trimmed, since shown points into m_magazines, which
    // loadMagazines below replaces.
    MagazineRecord magazine = *shown;
    magazine.email = magazine.email.trimmed();

    setRunning(true);
    const int remembered = currentQueueRowId();
    {
        // Runs when the block is left, on every return: leaves the running state and returns to
        // the remembered row.
        const auto done = qScopeGuard([this, remembered] {
            setRunning(false);
            locateQueueRow(remembered);
        });
        // Reloaded just before sending, so rows holds exactly what the grid shows, other seats'
        // changes included.
        reloadMagazineQueue();
        const QList<QueueRow> rows = m_queueModel->rows();
        desk::common::TFormAttesa progress(this);
        MagazineSending sending(*m_transaction, m_options, desk::media::MediaPaths::current(),
                                progress);
        SendingOutcome outcome = SendingOutcome::NotConnected;
        try {
            // Inside commitWrite the run is committed when it returns and rolled back when it
            // throws; the exception's text is then shown to the user.
            outcome = commitWrite([&] { return sending.run(magazine, copyAddress, rows); });
        } catch (...) {
            prompter().error(windowTitle(), desk::common::exceptionText(std::current_exception()));
            return;
        }
        switch (outcome) {
        case SendingOutcome::NotConnected:
            // The connection error's detail goes to the log; the user sees the short message.
            qWarning("Zelk: magazine sending, no connection: %s",
                     qPrintable(sending.connectionError()));
            prompter().error(windowTitle(),
                             QStringLiteral("Impossibile connettersi al server SMTP"));
            return;
        case SendingOutcome::MagazineGone:
            prompter().information(
                windowTitle(),
                QStringLiteral("Invio degli Annunci completato correttamente!\r\rLa rivista però "
                               "non esiste più: potrebbe essere stata eliminata da un'altra "
                               "postazione."));
            break;
        case SendingOutcome::Sent:
            prompter().information(windowTitle(),
                                   QStringLiteral("Invio degli Annunci completato correttamente!"));
            break;
        }
    }
    // "Data Ult. Invio" and the next date show the sending.
    loadMagazines(magazineId);
    locateQueueRow(remembered);
}

void TFormInvioAnnunciARiviste::setRunning(bool running)
{
    m_running = running;
    // updateQueueButtons, called below, reads m_running, so the queue buttons follow the same
    // state.
    for (QWidget *w : std::initializer_list<QWidget *>{m_magazineChoice, m_note, m_photoForAll,
                                                       m_copyTo, m_copyAddress, m_exit})
        w->setEnabled(!running);
    if (running)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    updateQueueButtons();
}

bool TFormInvioAnnunciARiviste::canClose()
{
    // A running test or sending keeps the window open.
    if (m_running)
        return false;
    // FormClose posts a pending edit of the note.
    runGuarded([this] { postNote(); });
    return true;
}

bool TFormInvioAnnunciARiviste::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_note && event->type() == QEvent::FocusOut) {
        // Leaving the note stores it; a message box or menu taking the focus does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Queued, so the post runs after the focus change has finished.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(this, guarded([this] { postNote(); }), Qt::QueuedConnection);
    }
    return ChildForm::eventFilter(watched, event);
}

void TFormInvioAnnunciARiviste::saveProperties(desk::common::FormStorage &storage)
{
    storage.setValue(QLatin1String(kCheckCcKey), m_copyTo->isChecked());
    storage.setValue(QLatin1String(kCopyAddressKey), m_copyAddress->text());
}

void TFormInvioAnnunciARiviste::restoreProperties(desk::common::FormStorage &storage)
{
    // Unset values give an unticked checkbox and an empty address, which formShow then fills with
    // the agency address.
    m_copyTo->setChecked(storage.value(QLatin1String(kCheckCcKey), false).toBool());
    m_copyAddress->setText(storage.value(QLatin1String(kCopyAddressKey)).toString());
}

} // namespace outbound::magazines
