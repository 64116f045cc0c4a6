#pragma once

#include "desk/common/ChildForm.h"

#include <QMetaObject>

class QPlainTextEdit;
class QPushButton;

namespace desk::updates {

class ConnectionLog;

// The connection-log window "Lettura Log Connessione" (object name "FormLogConnessione"): the
// lines of the connection log in the memo "MemoLog", new ones added while it is open, and the
// button "Chiudi". A sizeable child work form (openChildForm<TFormLogConnessione>()) that
// keeps its size and position; "Chiudi" and Escape close it, which frees it.
class TFormLogConnessione : public common::ChildForm {
    Q_OBJECT

public:
    explicit TFormLogConnessione(QWidget *parent = nullptr);

    // Empties the memo, fills it with every line of `log` and follows it from now on. The log
    // must outlive the form (the main window owns both).
    void showLog(ConnectionLog &log);

    QPlainTextEdit *memo() const { return m_memo; }
    // The design size, which a frame without a stored placement opens with.
    QSize sizeHint() const override { return QSize(426, 300); }

private:
    QPlainTextEdit *m_memo = nullptr;
    QPushButton *m_closeButton = nullptr;
    QMetaObject::Connection m_following;
};

} // namespace desk::updates
