/*
 * Lists every magazine in a sortable grid, with buttons to add, edit and delete, on a transaction
 * the form owns for its whole life. A title click updates MagazineSort, redraws the markers and
 * reloads the rows with the sort's order by clause, keeping the same magazine current where it
 * can. Adding and editing open TFormInsVarRiviste; magazineSaved finds this list if it is open,
 * reloads it and selects the saved magazine. Deleting commits at once with commitRetaining, so the
 * transaction stays open for later reads; the destructor commits whatever is still pending.
 */
#include "outbound/magazines/TFormGestioneRiviste.h"

#include "outbound/magazines/MagazineListModel.h"
#include "outbound/magazines/MagazineStore.h"
#include "outbound/magazines/MinimiseOnlyFrame.h"
#include "outbound/magazines/TFormInsVarRiviste.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/Prompter.h"
#include "desk/media/MediaNavigator.h"
#include "platform/db/Transaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace outbound::magazines {

namespace {

using desk::common::guarded;
using desk::common::SortMarker;

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

TFormGestioneRiviste::TFormGestioneRiviste(QWidget *parent)
    : ChildForm(QStringLiteral("FormGestioneRiviste"), Placement::SizeAndPosition, {}, parent),
      m_sort(MagazineListModel::fields())
{
    setWindowTitle(QStringLiteral("Gestione Riviste"));
    // The grid reads through this transaction. The deletes commit retaining, so the transaction
    // stays open and is committed only when the form is destroyed.
    m_transaction =
        std::make_unique<platform::db::Transaction>(desk::common::mainWindowServices().database());

    m_model = new MagazineListModel(this);
    // The model asks the sort for each title's marker when it draws, so after a sort change
    // refreshTitles is enough to update the titles.
    m_model->setMarkers([this](const QString &field) { return m_sort.marker(field); });
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGridRiviste"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::AlternateBase, palette.color(QPalette::ToolTipBase));
    m_grid->setPalette(palette);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setDefaultSectionSize(17);
    m_grid->verticalHeader()->setFixedWidth(12);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    // Columns whose design width is 0 or less keep the view's default width.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (MagazineListModel::designWidth(c) > 0)
            m_grid->setColumnWidth(c, MagazineListModel::designWidth(c));
    }
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { desk::common::runGuarded([&] { titleClicked(section); }); });
    connect(m_grid, &QTableView::doubleClicked, this, guarded([this] { editCurrentMagazine(); }));

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new desk::media::MediaNavigator(m_grid, bottom));
    m_new = button(QStringLiteral("Nuova Rivista"), "ButtonInserisci", bottom);
    m_edit = button(QStringLiteral("Modifica Rivista"), "ButtonModifica", bottom);
    m_delete = button(QStringLiteral("Elimina Rivista"), "ButtonElimina", bottom);
    QPushButton *exit = button(QStringLiteral("Uscita"), "ButtonUscita", bottom);
    // These stay disabled until updateMagazineButtons finds at least one row.
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);
    row->addWidget(m_new);
    row->addWidget(m_edit);
    row->addWidget(m_delete);
    row->addStretch();
    row->addWidget(exit);
    connect(m_new, &QPushButton::clicked, this, guarded([this] { newMagazine(); }));
    connect(m_edit, &QPushButton::clicked, this, guarded([this] { editCurrentMagazine(); }));
    connect(m_delete, &QPushButton::clicked, this, guarded([this] { deleteCurrentMagazine(); }));
    connect(exit, &QPushButton::clicked, this, guarded([this] { close(); }));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_grid, 1);
    layout->addWidget(bottom);
    setMinimumSize(400, 212);
    resize(575, 309);
}

TFormGestioneRiviste::~TFormGestioneRiviste()
{
    // The commit runs inside runGuarded; a transaction that has already ended is left alone.
    desk::common::runGuarded([this] {
        if (m_transaction->isActive())
            m_transaction->commit();
    });
}

void TFormGestioneRiviste::firstShowing()
{
    // The MDI frame exists only once the form is shown, which is why the frame's buttons are set
    // here and not in the constructor.
    keepMinimiseButtonOnly(this);
    formShow();
}

void TFormGestioneRiviste::formShow()
{
    // Each showing starts in name order: the sort is reset before the markers and rows, so the
    // first reload uses "order by DESCRIZIONE".
    m_sort.reset();
    showMarkers();
    reloadMagazines();
    // reloadMagazines may have kept an earlier current magazine; this moves the selection back to
    // the top row.
    setCurrentRow(0);
}

int TFormGestioneRiviste::currentMagazineId() const
{
    const QModelIndex current = m_grid->currentIndex();
    // 0 stands for "no magazine". This covers both a missing current index and an index past the
    // rows after the list has shrunk.
    if (!current.isValid() || current.row() >= m_model->rowCount())
        return 0;
    return m_model->record(current.row()).id;
}

void TFormGestioneRiviste::setCurrentRow(int row)
{
    if (m_model->rowCount() == 0)
        return;
    // For example, with 3 rows a request for row 3 becomes 2, and a request for -1 becomes 0.
    row = std::clamp(row, 0, m_model->rowCount() - 1);
    // The current column is kept, or column 0 when there is no current index.
    const int column = std::max(0, m_grid->currentIndex().column());
    m_grid->setCurrentIndex(m_model->index(row, column));
    m_grid->scrollTo(m_model->index(row, column));
}

bool TFormGestioneRiviste::locateMagazine(int magazineId)
{
    const int row = m_model->rowOf(magazineId);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

void TFormGestioneRiviste::reloadMagazines()
{
    // The ID is taken before setRows replaces the rows, because the same row index may then hold
    // another magazine.
    const int remembered = currentMagazineId();
    m_model->setRows(MagazineStore(*m_transaction).list(m_sort.orderBy()));
    // When the remembered magazine is no longer in the list, or there was none, the first row
    // becomes current.
    if (!locateMagazine(remembered))
        setCurrentRow(0);
    updateMagazineButtons();
}

void TFormGestioneRiviste::magazineSaved(int magazineId)
{
    // Nothing happens when the list window is not open. locateMagazine selects the saved magazine
    // only when its row is in the reloaded list.
    if (auto *list = desk::common::findChildForm<TFormGestioneRiviste>()) {
        list->reloadMagazines();
        list->locateMagazine(magazineId);
        list->updateMagazineButtons();
    }
}

void TFormGestioneRiviste::updateMagazineButtons()
{
    const bool any = m_model->rowCount() > 0;
    m_edit->setEnabled(any);
    m_delete->setEnabled(any);
}

void TFormGestioneRiviste::showMarkers()
{
    QHeaderView *header = m_grid->horizontalHeader();
    // Before any click sortedField is empty and indexOf gives -1, which hides the indicator.
    const int column = MagazineListModel::fields().indexOf(m_sort.sortedField());
    const SortMarker marker = m_sort.marker(m_sort.sortedField());
    if (column < 0 || marker == SortMarker::None) {
        header->setSortIndicatorShown(false);
    } else {
        header->setSortIndicatorShown(true);
        // The header's built-in indicator mirrors the sort's marker, and refreshTitles then
        // redraws the model's own title markers.
        header->setSortIndicator(column, marker == SortMarker::Up ? Qt::AscendingOrder
                                                                  : Qt::DescendingOrder);
    }
    m_model->refreshTitles();
}

void TFormGestioneRiviste::titleClicked(int column)
{
    // value() gives an empty string for a section outside the field list, so such titles do not
    // sort.
    const QString field = MagazineListModel::fields().value(column);
    if (field.isEmpty())
        return;
    m_sort.titleClicked(field);
    showMarkers();
    // The reload keeps the current magazine selected under the new order.
    reloadMagazines();
}

void TFormGestioneRiviste::newMagazine()
{
    // Passes 0, the same ID that currentMagazineId uses for "no magazine".
    desk::common::openChildForm<TFormInsVarRiviste>()->editMagazine(0);
}

void TFormGestioneRiviste::editCurrentMagazine()
{
    const int id = currentMagazineId();
    if (id == 0)
        return;
    desk::common::openChildForm<TFormInsVarRiviste>()->editMagazine(id);
}

void TFormGestioneRiviste::deleteCurrentMagazine()
{
    const int id = currentMagazineId();
    if (id == 0)
        return;
    // The row position is kept so the same position can be made current after the reload.
    const int row = m_grid->currentIndex().row();
    const QString text =
        QStringLiteral("Conferma l'eliminazione della rivista \"") +
        m_model->record(row).description +
        QStringLiteral("\"?\r\rATTENZIONE! L'eliminazione è IRREVERSIBILE e comporta "
                       "l'eliminazione di tutte le informazioni collegate alla Rivista!");
    if (!desk::common::prompter().askYesNo(QStringLiteral("Eliminazione Rivista"), text,
                                           desk::common::Reply::No,
                                           desk::common::MessageIcon::Warning))
        return;
    try {
        // The database deletes the magazine's queue with it.
        MagazineStore(*m_transaction).remove(id);
        // commitRetaining makes the delete permanent while keeping the transaction open for the
        // grid's next read.
        m_transaction->commitRetaining();
    } catch (...) {
        // The rollback undoes the delete, and throw then passes the original exception on to the
        // slot's guarded handler.
        desk::common::runGuarded([this] { m_transaction->rollbackRetaining(); });
        throw;
    }
    // The row that followed the deleted one becomes current, as in a data set.
    m_model->setRows(MagazineStore(*m_transaction).list(m_sort.orderBy()));
    // For example, deleting row 2 of 5 leaves row 2 on what was row 3, and deleting row 4 of 5
    // clamps the position to the new last row, 3.
    setCurrentRow(row);
    updateMagazineButtons();
}

} // namespace outbound::magazines
