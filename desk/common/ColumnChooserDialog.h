#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;

namespace desk::common {

// The grids' column chooser ("Scelta Colonne"): one tick per column, confirmed with
// "&Conferma"; at least one column must stay visible. Modal.
class ColumnChooserDialog : public QDialog {
    Q_OBJECT

public:
    // titles[i] and visible[i] describe column i.
    ColumnChooserDialog(const QStringList &titles, const QList<bool> &visible,
                        QWidget *parent = nullptr);

    // The choice, one entry per column (valid after the dialog is accepted).
    QList<bool> visibleColumns() const;

private:
    void confirm();

    QListWidget *m_list = nullptr;
};

} // namespace desk::common
