/*
 * Implements the window shared by the searches. setUpWindow() stacks the filter bar, the grid and
 * a bottom panel that it creates. addButton() and onItem() then register commands, keeping those
 * that need a row in m_rowButtons and m_rowItems. updateButtons() sets exactly those from
 * hasRows() and passes the same flag to updateOwnButtons(). An export runs EsportaClick, then
 * exportRows, then exportGrid, then the main window's export service, so a search can choose other
 * rows by overriding exportRows().
 */
#include "desk/searches/SearchWindow.h"

#include "desk/searches/SearchBottomPanel.h"
#include "desk/searches/SearchGrid.h"
#include "desk/searches/SearchLockButton.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/WindowLook.h"

#include <QAction>
#include <QPushButton>
#include <QVBoxLayout>

namespace desk::searches {

SearchWindow::SearchWindow(const QString &formName, Placement placement, const QString &caption,
                           const QString &exportWord, QWidget *parent)
    : ChildForm(formName, placement, {}, parent), m_exportWord(exportWord)
{
    setWindowTitle(caption);
    common::applyWindowLook(this);
    setMinimumSize(770, 300);
    // resize() marks the form as sized, so the frame that adopts it takes this size instead of the
    // form's size hint.
    resize(1000, 540);
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::setUpWindow(QWidget *topPanel, SearchGrid *grid, QMenu *menu, int autoForm)
{
    m_topPanel = topPanel;
    m_grid = grid;
    m_grid->setPopupMenu(menu);
    // The bottom panel is made only here: addButton(), navigator(), lockButton() and
    // firstShowing() all go through m_bottom and so need setUpWindow() to have run first.
    m_bottom = new SearchBottomPanel(m_grid, autoForm, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topPanel);
    // Stretch 1 gives the grid all the extra height; the two bars keep their own heights.
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_bottom);
}

RecordNavigator *SearchWindow::navigator() const
{
    return m_bottom->navigator();
}

SearchLockButton *SearchWindow::lockButton() const
{
    return m_bottom->lock();
}

QPushButton *SearchWindow::addButton(const char *name, const QString &text,
                                     std::function<void()> click)
{
    return addButton(name, text, Needs::Row, std::move(click));
}

QPushButton *SearchWindow::addButton(const char *name, const QString &text, Needs needs,
                                     std::function<void()> click)
{
    QPushButton *button = m_bottom->addButton(name, text, std::move(click));
    // Buttons marked Needs::Nothing are never enabled or disabled by updateButtons().
    if (needs == Needs::Row)
        m_rowButtons << button;
    return button;
}

void SearchWindow::onItem(QAction *item, std::function<void()> handler)
{
    onItem(item, Needs::Row, std::move(handler));
}

void SearchWindow::onItem(QAction *item, Needs needs, std::function<void()> handler)
{
    connect(item, &QAction::triggered, this, common::guarded(std::move(handler)));
    if (needs == Needs::Row)
        m_rowItems << item;
}

void SearchWindow::needRow(const QList<QAction *> &items)
{
    m_rowItems << items;
}

void SearchWindow::onExportItems(const QList<QAction *> &items)
{
    for (QAction *item : items) {
        // The tag set by addExportItems (0 to 3) is converted directly to the format enumeration
        // and captured by value for the handler.
        const auto format = platform::gridexport::ExportFormat(item->data().toInt());
        connect(item, &QAction::triggered, this,
                common::guarded([this, format] { EsportaClick(format); }));
    }
}

void SearchWindow::updateButtons()
{
    // While the rows are not ready, every command, the search's own included, keeps its current
    // enabled state.
    if (!rowsReady())
        return;
    const bool rows = hasRows();
    for (QPushButton *button : m_rowButtons)
        button->setEnabled(rows);
    for (QAction *item : m_rowItems)
        item->setEnabled(rows);
    updateOwnButtons(rows);
}

void SearchWindow::EsportaClick(platform::gridexport::ExportFormat format, bool quick)
{
    exportRows(format, quick);
}

void SearchWindow::exportRows(platform::gridexport::ExportFormat format, bool quick)
{
    exportGrid(format, m_grid, quick);
}

void SearchWindow::exportGrid(platform::gridexport::ExportFormat format, SearchGrid *grid,
                              bool quick)
{
    common::mainWindowServices().exportGrid(format, m_exportWord, grid, quick);
}

void SearchWindow::firstShowing()
{
    // The lock reads its option before the search loads its rows, and the buttons are updated last
    // so they match the loaded rows.
    m_bottom->lock()->loadFromOptions();
    loadAtFirstShowing();
    updateButtons();
}

void SearchWindow::saveProperties(common::FormStorage &storage)
{
    m_grid->saveState(storage);
}

void SearchWindow::restoreProperties(common::FormStorage &storage)
{
    m_grid->restoreState(storage);
}

} // namespace desk::searches
