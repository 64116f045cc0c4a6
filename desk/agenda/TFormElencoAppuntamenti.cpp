/*
 * Shows the appointments of one listing, client or request in a read-only, sortable grid and acts
 * on the selected row. Every opener goes through list(), which fills AppointmentListModel from
 * AppointmentStore, sets the title, reapplies the remembered sort and selects the first row. A
 * QSortFilterProxyModel sits between model and grid, so every grid index is mapped back to the
 * source before AppointmentListModel::row(). The sort is held as a field name plus a SortMarker:
 * header clicks, restoreProperties and list all end in applySort, and saveProperties stores that
 * pair.
 */
#include "desk/agenda/TFormElencoAppuntamenti.h"

#include "desk/agenda/AppointmentListModel.h"
#include "desk/agenda/AppointmentListReport.h"
#include "desk/common/AgencyLetterhead.h"
#include "desk/common/ColumnChooserDialog.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "platform/report/ReportPreview.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace desk::agenda {

namespace {

using desk::common::guarded;
using desk::common::SortMarker;

// The grid's object name is also the key its sort is saved and restored under, so both uses change
// together.
const QString kGrid = QStringLiteral("DBGridAppuntamenti");

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

TFormElencoAppuntamenti::TFormElencoAppuntamenti(QWidget *parent)
    : ChildForm(QStringLiteral("FormElencoAppuntamenti"), Placement::SizeAndPosition, {}, parent)
{
    setWindowTitle(QStringLiteral("Elenco Appuntamenti"));
    resize(sizeHint());

    auto *topPanel = new QWidget(this);
    topPanel->setObjectName(QStringLiteral("PanelTop"));
    auto *top = new QHBoxLayout(topPanel);
    top->addWidget(new QLabel(QStringLiteral("Elenco Appuntamenti per"), topPanel));
    m_title = new QLineEdit(topPanel);
    m_title->setObjectName(QStringLiteral("EditTitolo"));
    m_title->setReadOnly(true);
    top->addWidget(m_title, 1);

    m_model = new AppointmentListModel(this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    // The proxy orders rows by the model's SortRole values, not by the displayed text.
    m_proxy->setSortRole(AppointmentListModel::SortRole);
    m_grid = new QTableView(this);
    m_grid->setObjectName(kGrid);
    m_grid->setModel(m_proxy);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    // The row headers are the narrow row indicator whose top-left cell opens the column
    // chooser, as in the program's other grids.
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setFixedWidth(12);
    QHeaderView *header = m_grid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setStretchLastSection(true);
    // Indexed by column up to ColumnCount, so there must be at least as many widths as the model
    // has columns.
    const int widths[] = {72, 84, 84, 240, 170, 150};
    for (int column = 0; column < AppointmentListModel::ColumnCount; ++column)
        m_grid->setColumnWidth(column, widths[column]);
    // The slot receives the clicked column, so the call to titleClicked is wrapped in runGuarded
    // inside the lambda.
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { desk::common::runGuarded([&] { titleClicked(column); }); });
    connect(m_grid, &QTableView::doubleClicked, this, guarded([this] { showInAgenda(); }));
    // The first QAbstractButton child of the table is taken as its top-left corner button;
    // disconnect() drops its existing connections, so a click opens the column chooser and nothing
    // else. When no such button is found, the chooser has no way in.
    if (auto *corner = m_grid->findChild<QAbstractButton *>()) {
        corner->disconnect();
        corner->setToolTip(QStringLiteral("Scelta Colonne"));
        connect(corner, &QAbstractButton::clicked, this, guarded([this] { chooseColumns(); }));
    }

    auto *menu = new QMenu(m_grid);
    menu->setObjectName(QStringLiteral("PopupMenuGriglia"));
    m_showAction = menu->addAction(QStringLiteral("Mostra in Agenda"));
    m_showAction->setObjectName(QStringLiteral("MenuMostraInAgenda"));
    menu->setDefaultAction(m_showAction);
    connect(m_showAction, &QAction::triggered, this, guarded([this] { showInAgenda(); }));
    menu->addSeparator();
    const char *const exports[] = {"Esporta in MS Excel", "Esporta in HTML", "Esporta in CSV",
                                   "Esporta in XML"};
    // Each tag is cast to ExportFormat, so the order of the captions must match the enum's order;
    // the tag also numbers the object names MenuEsporta0 to MenuEsporta3.
    for (int tag = 0; tag < 4; ++tag) {
        QAction *item = menu->addAction(QString::fromUtf8(exports[tag]));
        item->setObjectName(QStringLiteral("MenuEsporta%1").arg(tag));
        item->setData(tag);
        // Of the four formats the list offers HTML alone.
        item->setEnabled(tag == 1);
        const auto format = platform::gridexport::ExportFormat(tag);
        connect(item, &QAction::triggered, this, guarded([this, format] { exportList(format); }));
    }
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });

    m_showButton = button(this, "ButtonMostraInAgenda", QStringLiteral("Mostra in Agenda"));
    m_printButton = button(this, "ButtonStampaElenco", QStringLiteral("Stampa Elenco"));
    auto *exitButton = button(this, "ButtonUscita", QStringLiteral("Uscita"));
    connect(m_showButton, &QPushButton::clicked, this, guarded([this] { showInAgenda(); }));
    connect(m_printButton, &QPushButton::clicked, this, guarded([this] { printList(); }));
    connect(exitButton, &QPushButton::clicked, this, [this] { close(); });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_showButton);
    bottom->addWidget(m_printButton);
    bottom->addStretch();
    bottom->addWidget(exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(topPanel);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    // Before any list is read the buttons follow the model's starting row count.
    updateButtons();
}

void TFormElencoAppuntamenti::listAppointmentsOfListing(int listingId)
{
    list(AppointmentOwner::Listing, listingId);
}

void TFormElencoAppuntamenti::listAppointmentsOfClient(int clientId)
{
    list(AppointmentOwner::Client, clientId);
}

void TFormElencoAppuntamenti::listAppointmentsOfRequest(int requestId)
{
    list(AppointmentOwner::Request, requestId);
}

void TFormElencoAppuntamenti::list(AppointmentOwner owner, int id)
{
    // Kind and ID together name what is shown: a client's list followed by a listing's with
    // the ID the listing had before is a new list, not the old one.
    if (owner == m_owner && id == m_id)
        return;
    // No record is read for ID 0 and m_owner and m_id keep their values; a form that never showed
    // a record stays open and empty.
    if (id == 0) {
        if (m_owner != AppointmentOwner::None)
            close();
        return;
    }
    auto &database = desk::common::mainWindowServices().database();
    // The rows are replaced before m_owner and m_id change, so those fields describe the rows now
    // in the model.
    m_model->setRows(AppointmentStore::of(database, owner, id));
    m_owner = owner;
    m_id = id;
    m_title->setText(AppointmentStore::title(database, owner, id));
    // The new rows are sorted under the remembered field before selecting, so row 0 is the first
    // row in the grid's current order, not in the store's order.
    applySort();
    if (m_proxy->rowCount() > 0)
        m_grid->selectRow(0);
    updateButtons();
}

QString TFormElencoAppuntamenti::title() const
{
    return m_title->text();
}

int TFormElencoAppuntamenti::rowCount() const
{
    return m_model->rowCount();
}

void TFormElencoAppuntamenti::updateButtons()
{
    // Both commands depend only on the model holding rows, not on a selection; showInAgenda itself
    // returns when there is no current index.
    const bool rows = m_model->rowCount() > 0;
    m_showButton->setEnabled(rows);
    m_showAction->setEnabled(m_showButton->isEnabled());
    m_printButton->setEnabled(rows);
}

void TFormElencoAppuntamenti::showInAgenda()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    // The current index belongs to the proxy; mapping it to the source gives the model row even
    // after sorting.
    const AppointmentRow &row = m_model->row(m_proxy->mapToSource(current).row());
    desk::common::windowCommands().showAgendaDay(row.start.date());
}

void TFormElencoAppuntamenti::printList()
{
    // An empty list prints nothing; otherwise the rows are collected in proxy order, 0 to
    // rowCount-1, so the report follows the grid's sort.
    if (m_model->rowCount() == 0)
        return;
    QList<AppointmentRow> rows;
    for (int i = 0; i < m_proxy->rowCount(); ++i)
        rows << m_model->row(m_proxy->mapToSource(m_proxy->index(i, 0)).row());
    AppointmentListReport list(
        rows, m_title->text(),
        desk::common::AgencyLetterhead::read(desk::common::mainWindowServices().database(),
                                             desk::common::AgencyLetterhead::Footer::Full));
    platform::report::ReportPreview::exec(list.report(), this);
}

void TFormElencoAppuntamenti::exportList(platform::gridexport::ExportFormat format)
{
    // The grid widget itself is handed over, so the export works from what the grid shows.
    desk::common::mainWindowServices().exportGrid(format, QStringLiteral("Appuntamenti"), m_grid);
}

void TFormElencoAppuntamenti::chooseColumns()
{
    // Titles come from the model's headers and visibility from the grid, one entry per model
    // column, in column order.
    QStringList titles;
    QList<bool> visible;
    for (int column = 0; column < AppointmentListModel::ColumnCount; ++column) {
        titles << m_model->headerData(column, Qt::Horizontal).toString();
        visible << !m_grid->isColumnHidden(column);
    }
    desk::common::ColumnChooserDialog dialog(titles, visible, this);
    // Cancelling leaves the columns as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<bool> chosen = dialog.visibleColumns();
    // Only as many columns as the dialog returns are touched; any further columns keep their
    // state.
    for (int column = 0; column < chosen.size(); ++column)
        m_grid->setColumnHidden(column, !chosen.at(column));
}

void TFormElencoAppuntamenti::titleClicked(int column)
{
    // A column with no field name yields an empty string. Repeated clicks on one column go Up,
    // Down, Up and so on; a click on a different column always starts at Up. Clicks never bring
    // the sort back to None.
    const QString field = AppointmentListModel::fieldNames().value(column);
    if (field == m_sortedField && m_sortMarker == SortMarker::Up)
        m_sortMarker = SortMarker::Down;
    else
        m_sortMarker = SortMarker::Up;
    m_sortedField = field;
    applySort();
}

void TFormElencoAppuntamenti::applySort()
{
    QHeaderView *header = m_grid->horizontalHeader();
    // indexOf gives -1 for an empty or unknown field; sorting on column -1 returns the proxy to
    // the source order, and the indicator is hidden.
    const int column = AppointmentListModel::fieldNames().indexOf(m_sortedField);
    if (column < 0 || m_sortMarker == SortMarker::None) {
        m_proxy->sort(-1);
        header->setSortIndicatorShown(false);
        return;
    }
    const Qt::SortOrder order =
        m_sortMarker == SortMarker::Up ? Qt::AscendingOrder : Qt::DescendingOrder;
    m_proxy->sort(column, order);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, order);
}

void TFormElencoAppuntamenti::saveProperties(desk::common::FormStorage &storage)
{
    // The field name is saved rather than the column number, so the sort follows the field if
    // columns are reordered in the model.
    storage.saveGridSort(kGrid, m_sortedField, m_sortMarker);
}

void TFormElencoAppuntamenti::restoreProperties(desk::common::FormStorage &storage)
{
    m_sortedField = storage.sortedField(kGrid);
    m_sortMarker = storage.sortMarker(kGrid);
    // A saved field that the model no longer has is dropped, which leaves the grid unsorted
    // instead of sorted on a wrong column.
    if (!AppointmentListModel::fieldNames().contains(m_sortedField)) {
        m_sortedField.clear();
        m_sortMarker = SortMarker::None;
    }
    applySort();
}

void TFormElencoAppuntamenti::showEvent(QShowEvent *event)
{
    ChildForm::showEvent(event);
    // The list has no maximise button.
    if (!m_frameFixed) {
        // The flag is set before the check, so the frame is adjusted at most once, even when the
        // form has no QMdiSubWindow parent.
        m_frameFixed = true;
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            // New flags hide the frame and forget its size; both are given back.
            const QRect placement = frame->geometry();
            frame->setWindowFlags(frame->windowFlags() & ~Qt::WindowMaximizeButtonHint);
            frame->setGeometry(placement);
            frame->show();
        }
    }
}

} // namespace desk::agenda
