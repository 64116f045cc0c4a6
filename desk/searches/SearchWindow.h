#pragma once

#include "desk/common/ChildForm.h"

#include "platform/export/ExportFormat.h"

#include <QList>

#include <functional>

class QAction;
class QMenu;
class QPushButton;

namespace desk::searches {

class RecordNavigator;
class SearchBottomPanel;
class SearchGrid;
class SearchLockButton;

// The skeleton every search window shares, so that a search holds only its own filters,
// columns and commands.
//
// Design note. A search window is three bands: the search's filter bar (PanelTop), its grid
// and the bottom panel (navigator, the search's buttons, "Uscita", the lock). The search
// builds its filter bar, grid and menu, hands them to setUpWindow(), which lays the bands out
// and makes the bottom panel, then adds its buttons and wires its menu items through
// addButton() and onItem(), each behind the exception boundary.
//
// Commands are declared once with what they need: a button or item marked as needing a row
// is enabled by updateButtons() exactly while hasRows(); what depends on more than the rows
// (options, the number of rows) the search sets in updateOwnButtons(). The search calls
// updateButtons() whenever its rows change; while rowsReady() is false (a table not open
// yet) the commands stay as they are. The grid's state (columns, widths, sort) is the
// window's stored state. The first showing reads the lock button's option, runs
// loadAtFirstShowing(), then updates the buttons. The export goes through the main window's
// one export path, with the grid as the user sees it unless the search overrides
// exportRows().
class SearchWindow : public common::ChildForm {
    Q_OBJECT

public:
    // What a command needs to be enabled.
    enum class Needs { Row, Nothing };
    // The rows a command works on: the current one, or every row the grid shows.
    enum class Rows { Current, AllShown };

    ~SearchWindow() override;

    // The export of the rows; `quick` writes a temporary HTML file and opens it (the
    // "Stampe → Elenco ..." items).
    void EsportaClick(platform::gridexport::ExportFormat format, bool quick = false);
    // The commands that need a row enabled exactly while the grid shows one, then the
    // search's own.
    void updateButtons();

    SearchGrid *grid() const { return m_grid; }
    RecordNavigator *navigator() const;
    SearchLockButton *lockButton() const;

protected:
    // `caption` is the window title, `exportWord` what the export names its rows after
    // ("Annunci").
    SearchWindow(const QString &formName, Placement placement, const QString &caption,
                 const QString &exportWord, QWidget *parent);

    // Lays the window out: `topPanel` over `grid` over the bottom panel, whose lock names
    // `autoForm` (an AutoFormOption value); `menu` becomes the grid's menu.
    void setUpWindow(QWidget *topPanel, SearchGrid *grid, QMenu *menu, int autoForm);
    // A button of the bottom panel, in the order added, that needs a row unless said;
    // setUpWindow() comes first.
    QPushButton *addButton(const char *name, const QString &text, std::function<void()> click);
    QPushButton *addButton(const char *name, const QString &text, Needs needs,
                           std::function<void()> click);
    // A menu item whose click runs `handler` behind the exception boundary; it needs a row
    // unless said.
    void onItem(QAction *item, std::function<void()> handler);
    void onItem(QAction *item, Needs needs, std::function<void()> handler);
    // Items (sub-menus' items included) that are enabled only while a row is shown.
    void needRow(const QList<QAction *> &items);
    // The four export items, each running EsportaClick() with the format its tag
    // (QAction::data()) names.
    void onExportItems(const QList<QAction *> &items);

    QWidget *topPanel() const { return m_topPanel; }

    virtual bool hasRows() const = 0;
    virtual bool rowsReady() const { return true; }
    virtual void updateOwnButtons(bool rows) { Q_UNUSED(rows); }
    // What the first showing reads or sets, between the lock's option and the buttons.
    virtual void loadAtFirstShowing() {}
    virtual void exportRows(platform::gridexport::ExportFormat format, bool quick);
    // The export of `grid`'s rows and columns under the search's word.
    void exportGrid(platform::gridexport::ExportFormat format, SearchGrid *grid, bool quick);

    void firstShowing() override;
    void saveProperties(common::FormStorage &storage) override;
    void restoreProperties(common::FormStorage &storage) override;

private:
    QString m_exportWord;
    QWidget *m_topPanel = nullptr;
    SearchGrid *m_grid = nullptr;
    SearchBottomPanel *m_bottom = nullptr;
    // Children of the window, as its menus are.
    QList<QPushButton *> m_rowButtons;
    QList<QAction *> m_rowItems;
};

} // namespace desk::searches
