/*
 * Base window for the two lists of messages sent, one per listing and one per request. The
 * constructor builds the grid over a SendsModel, the context menu and the buttons. showRecord
 * keeps the shown ID, and ReloadSends re-queries through SendsQuery in a short read-only
 * transaction. Title clicks change the sort field and direction held in the form and reload;
 * applyIndicator mirrors them in the header, and saveProperties/restoreProperties keep them under
 * the list's grid key. Subclasses add their own widgets to the top layout and choose the
 * double-click jump.
 */
#include "outbound/messaging/SendsListForm.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "platform/db/Transaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace outbound::messaging {

namespace {
using desk::common::guarded;
using desk::common::SortMarker;
} // namespace

SendsListForm::SendsListForm(const QString &formName, SendsQuery::Of of, QWidget *parent)
    : ChildForm(formName, Placement::SizeAndPosition, QStringLiteral("FormElencoInvii"), parent),
      m_of(of), m_gridKey(of == SendsQuery::Of::Listing ? QStringLiteral("DBGridInviiAnnuncio")
                                                        : QStringLiteral("DBGridInviiRichiesta"))
{
    setWindowTitle(QStringLiteral("Elenco Invii già Effettuati"));
    auto *layout = new QVBoxLayout(this);
    m_topLayout = new QVBoxLayout;
    layout->addLayout(m_topLayout);

    m_model = new SendsModel(of, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGridInvii"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setDefaultSectionSize(17);
    m_grid->verticalHeader()->setFixedWidth(12);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // Widths follow the model's columns: 0 date, 2 client or reference, 3 recipient, 5 subject and
    // 6 body. The type and price columns keep the default width.
    m_grid->setColumnWidth(0, 120);
    m_grid->setColumnWidth(2, 160);
    m_grid->setColumnWidth(3, 180);
    m_grid->setColumnWidth(5, 180);
    m_grid->setColumnWidth(6, 300);
    layout->addWidget(m_grid, 1);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { desk::common::runGuarded([&] { titleClicked(column); }); });
    connect(m_grid, &QTableView::doubleClicked, this, guarded([this] { defaultJump(); }));

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenuGriglia"));
    QAction *listing = menu->addAction(QStringLiteral("Vai all'Annuncio"));
    QAction *request = menu->addAction(QStringLiteral("Vai alla Richiesta"));
    connect(listing, &QAction::triggered, this, guarded([this] { goToListing(); }));
    connect(request, &QAction::triggered, this, guarded([this] { goToRequest(); }));
    // The default action is the jump to the other side: the listing's list defaults to the
    // request, and the request's list to the listing.
    menu->setDefaultAction(of == SendsQuery::Of::Listing ? request : listing);
    menu->addSeparator();
    const char *exports[] = {"Esporta in MS Excel", "Esporta in HTML", "Esporta in CSV",
                             "Esporta in XML"};
    for (int tag = 0; tag < 4; ++tag) {
        QAction *item = menu->addAction(QString::fromLatin1(exports[tag]));
        // All four entries are connected to the HTML export, but only the enabled one can trigger
        // it.
        item->setEnabled(tag == 1); // only HTML is offered
        connect(item, &QAction::triggered, this, guarded([this] {
                    desk::common::mainWindowServices().exportGrid(
                        platform::gridexport::ExportFormat::Html, QStringLiteral("Invii"), m_grid);
                }));
    }
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });

    auto *buttons = new QHBoxLayout;
    auto *goListing = new QPushButton(QStringLiteral("Vai all'Annuncio"), this);
    goListing->setObjectName(QStringLiteral("ButtonAnnuncio"));
    auto *goRequest = new QPushButton(QStringLiteral("Vai alla Richiesta"), this);
    goRequest->setObjectName(QStringLiteral("ButtonRichiesta"));
    auto *exit = new QPushButton(QStringLiteral("Uscita"), this);
    exit->setObjectName(QStringLiteral("ButtonUscita"));
    connect(goListing, &QPushButton::clicked, this, guarded([this] { goToListing(); }));
    connect(goRequest, &QPushButton::clicked, this, guarded([this] { goToRequest(); }));
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    buttons->addWidget(goListing);
    buttons->addWidget(goRequest);
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    resize(760, 440);
}

void SendsListForm::showRecord(int id)
{
    m_shownId = id;
    ReloadSends();
}

const SendRow *SendsListForm::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid() || current.row() >= m_model->rows().size())
        return nullptr;
    return &m_model->rows().at(current.row());
}

int SendsListForm::currentSendId() const
{
    const SendRow *row = currentRow();
    return row ? row->id : 0;
}

void SendsListForm::ReloadSends()
{
    // The current ID is read before the model is reset, because the reset drops the grid's current
    // index.
    const int remembered = currentSendId();
    platform::db::Transaction transaction(desk::common::mainWindowServices().database(),
                                          platform::db::TransactionMode::ReadOnly);
    // The sort is part of the SQL, so the rows arrive already ordered and the model keeps that
    // order.
    m_model->setRows(SendsQuery::load(transaction, m_of, m_shownId, m_sortedField, m_sortMarker));
    transaction.commit();
    applyIndicator();
    // If the remembered row is gone, or nothing was current, the first row becomes current; an
    // empty list gets no current row.
    int row = 0;
    for (int i = 0; i < m_model->rows().size(); ++i)
        if (remembered != 0 && m_model->rows().at(i).id == remembered)
            row = i;
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(row, 0));
}

void SendsListForm::titleClicked(int column)
{
    // value() gives an empty name for a column outside the list, and such a click is ignored.
    const QString field = m_model->columnNames().value(column);
    if (field.isEmpty())
        return;
    // The body column has no sort expression, so clicking it shows the error and keeps the current
    // sort.
    if (!SendsQuery::sortable(m_of, field)) {
        desk::common::prompter().error(
            windowTitle(), QStringLiteral("L'ordinamento su questo campo non è possibile"));
        return;
    }
    // A new field starts ascending, and clicking the same field again flips the direction:
    // DATA_ORA clicked three times goes Up, Down, Up. Clicks never go back to no sort.
    if (field != m_sortedField) {
        m_sortedField = field;
        m_sortMarker = SortMarker::Up;
    } else {
        m_sortMarker = m_sortMarker == SortMarker::Up ? SortMarker::Down : SortMarker::Up;
    }
    ReloadSends();
}

void SendsListForm::applyIndicator()
{
    QHeaderView *header = m_grid->horizontalHeader();
    const int column = int(m_model->columnNames().indexOf(m_sortedField));
    // With a sort field not among the columns, or with no marker, the indicator is hidden; this
    // matches the query's default order, by date descending.
    if (column < 0 || m_sortMarker == SortMarker::None) {
        header->setSortIndicatorShown(false);
        return;
    }
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, m_sortMarker == SortMarker::Up ? Qt::AscendingOrder
                                                                    : Qt::DescendingOrder);
}

void SendsListForm::goToListing()
{
    // currentRow() is null on an empty list or when no row is current, so nothing opens.
    if (const SendRow *row = currentRow())
        desk::common::windowCommands().editListing(row->listingId);
}

void SendsListForm::goToRequest()
{
    if (const SendRow *row = currentRow())
        desk::common::windowCommands().editRequest(row->requestId);
}

void SendsListForm::saveProperties(desk::common::FormStorage &storage)
{
    storage.saveGridSort(m_gridKey, m_sortedField, m_sortMarker);
}

void SendsListForm::restoreProperties(desk::common::FormStorage &storage)
{
    m_sortedField = storage.sortedField(m_gridKey);
    m_sortMarker = storage.sortMarker(m_gridKey);
    // A stored field this list cannot sort by, an empty one included, is dropped with its marker,
    // so the query falls back to newest first.
    if (!SendsQuery::sortable(m_of, m_sortedField)) {
        m_sortedField.clear();
        m_sortMarker = SortMarker::None;
    }
}

} // namespace outbound::messaging
