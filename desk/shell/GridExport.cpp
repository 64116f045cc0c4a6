/*
 * Takes a grid export from the view to the file. exportGrid picks the target (a new temporary file
 * for quick exports, otherwise the save dialog through askTargetFile), takes a snapshot of the
 * model's visible columns, writes it behind a progress window, then opens the file or offers to.
 * Two function-local statics keep state across calls: the last accepted file name, which seeds the
 * next dialog, and the list of quick-export files that deleteTempExportFiles removes.
 * askTargetFile stores a name only after the user has accepted it and confirmed any overwrite.
 */
#include "desk/shell/GridExport.h"

#include "desk/common/ProgramFiles.h"
#include "desk/common/ProgressScope.h"
#include "desk/common/Prompter.h"
#include "desk/common/SystemPaths.h"
#include "desk/common/TFormAttesa.h"
#include "desk/common/TFormMessage.h"
#include "desk/common/WindowPlacement.h"
#include "desk/shell/ExportPlan.h"
#include "platform/export/GridExporter.h"
#include "platform/export/GridSnapshot.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListView>
#include <QTableView>
#include <QTreeView>
#include <QUrl>

namespace desk::shell {

using platform::gridexport::GridExporter;
using platform::gridexport::GridSnapshot;

namespace {

// The save dialog's memory between exports, like one dialog kept by the main window.
QString &lastFileName()
{
    static QString name;
    return name;
}

QStringList &tempExportFiles()
{
    static QStringList files;
    return files;
}

QString mainCaption()
{
    return QString::fromUtf8(common::kMainWindowCaption);
}

// The logical columns the grid shows, in the order they appear on screen.
QList<int> visibleColumns(const QAbstractItemView &grid)
{
    // Tables and trees have a header whose visual order can differ from the model's, so sections
    // are walked in visual order and mapped to logical columns. Example: with logical column 2
    // dragged to the front and column 1 hidden among three, the result is 2, 0.
    const QHeaderView *header = nullptr;
    if (const auto *table = qobject_cast<const QTableView *>(&grid))
        header = table->horizontalHeader();
    else if (const auto *tree = qobject_cast<const QTreeView *>(&grid))
        header = tree->header();

    QList<int> columns;
    if (header) {
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                columns.append(logical);
        }
    } else if (const auto *list = qobject_cast<const QListView *>(&grid)) {
        columns.append(list->modelColumn());
    } else {
        for (int c = 0; c < grid.model()->columnCount(grid.rootIndex()); ++c)
            columns.append(c);
    }
    return columns;
}

QString startFolder()
{
    // The system path is used only when it is non-empty and an existing folder; otherwise the home
    // folder is used.
    const QString documents = common::getSystemPath(14);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void openLocal(const QString &path)
{
    // A failed launch is reported to the user and not thrown, so the export itself still stands.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        common::prompter().error(mainCaption(),
                                 QStringLiteral("Impossibile aprire «%1».").arg(path));
    }
}

} // namespace

void GridExport::exportGrid(QAbstractItemView *grid, ExportFormat format, const QString &word,
                            bool quick)
{
    // A null grid, or one without a model, returns before any file is created.
    if (!grid || !grid->model())
        return;
    const ExportPlan plan = ExportPlan::forFormat(format, word);

    QString target;
    if (quick) {
        target = common::createTempFile(QLatin1Char('.') + plan.extension);
        // Recorded at once, so deleteTempExportFiles finds it whatever happens next; the catch
        // below takes it off the list again if the write fails.
        tempExportFiles().append(target);
    } else {
        target = askTargetFile(grid, plan);
        if (target.isEmpty())
            return;
    }

    // The progress window and its scope live only inside this block, so they are gone before the
    // file is opened or the saved-file question is asked.
    try {
        const GridSnapshot snapshot =
            GridSnapshot::fromModel(*grid->model(), visibleColumns(*grid), grid->rootIndex());
        common::TFormAttesa progressWindow(grid->window());
        common::ProgressScope progress(progressWindow, plan.caption, snapshot.rowCount());
        // The scope's total is the snapshot's row count, and each call of this callback advances
        // it by one step.
        const auto rowDone = [&progress] { progress.step(); };
        GridExporter::write(format, snapshot, plan.title, target, rowDone);
    } catch (...) {
        // A failed quick export deletes its temporary file and drops it from the list; the
        // exception then goes on unchanged to the caller.
        if (quick) {
            QFile::remove(target);
            tempExportFiles().removeAll(target);
        }
        throw;
    }

    if (quick)
        openLocal(target);
    else
        showSavedFileDialog(target);
}

QString GridExport::askTargetFile(QAbstractItemView *grid, const ExportPlan &plan)
{
    // Over the main window: a grid may lie in no window at all (the listing search's export
    // grid is never shown), and a dialog over it would open in the screen's corner.
    QWidget *over = common::mainWindow() ? common::mainWindow() : grid->window();
    QFileDialog dialog(over, QStringLiteral("Salva con nome"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question goes through the prompter, after the extension is settled.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(plan.nameFilters);
    dialog.setSizeGripEnabled(true);

    const QString proposal = ExportPlan::proposedName(lastFileName());
    if (proposal.isEmpty()) {
        dialog.setDirectory(startFolder());
    } else {
        const QFileInfo info(proposal);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }

    for (;;) {
        // Cancelling, or accepting with no file, returns an empty name, which exportGrid treats as
        // nothing to write.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        // The format's filter is always first in nameFilters, so comparing with it tells
        // targetName which of its two rules to apply.
        const QString target =
            plan.targetName(dialog.selectedFiles().constFirst(),
                            dialog.selectedNameFilter() == plan.nameFilters.constFirst());
        const QString question = QStringLiteral("%1 esiste già.\rSostituirlo?").arg(target);
        // Refusing the overwrite reopens the same dialog instead of ending the export; the default
        // answer is No.
        if (QFileInfo::exists(target) &&
            !common::prompter().askYesNo(QStringLiteral("Conferma Salva con nome"), question,
                                         common::Reply::No, common::MessageIcon::Warning)) {
            continue;
        }
        // Only a confirmed name is remembered, so the next dialog proposes it without its
        // extension.
        lastFileName() = target;
        return target;
    }
}

void GridExport::showSavedFileDialog(const QString &fileName)
{
    const int choice = common::prompter().showMessageBox(
        mainCaption(), QStringLiteral("E` stato salvato il file \"") + fileName + QLatin1Char('"'),
        QStringLiteral("Apri il file;Apri cartella contenente il file;Continua"),
        common::TFormMessage::IconQuestion);
    // Choice 1 opens the file and choice 2 its folder; any other value, closing the box included,
    // does nothing more.
    if (choice == 1)
        openLocal(fileName);
    else if (choice == 2)
        openLocal(QFileInfo(fileName).absolutePath());
}

void GridExport::deleteTempExportFiles()
{
    // Removal failures are ignored and the list is still emptied, so a file that could not be
    // deleted is not tried again.
    for (const QString &file : std::as_const(tempExportFiles()))
        QFile::remove(file);
    tempExportFiles().clear();
}

} // namespace desk::shell
