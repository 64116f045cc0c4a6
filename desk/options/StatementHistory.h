#pragma once

#include <QString>
#include <QStringList>

namespace desk::options {

// The SQL console's history: the statements run successfully since the window opened, in
// their order, with a cursor that moves like a data set's. The cursor is on a row, or before
// the first row after a step back from the first one, or past the last row after a step
// forward from the last one; appending makes the new row current.
//
// The console's buttons work on it: "Comando Precedente" (previous()) and "Comando
// Successivo" (next()) put the statement they return into the editor.
class StatementHistory {
public:
    bool isEmpty() const { return m_rows.isEmpty(); }
    int size() const { return int(m_rows.size()); }
    void append(const QString &statement);

    // "Comando Precedente": from an empty editor to the last row, else one row back; the
    // statement of that row. Reaching the first row moves the cursor before it, so the button
    // turns off there. Only while canGoBack().
    QString previous(bool editorEmpty);

    enum class NextStep { Statement, Cleared, None };
    // "Comando Successivo": from the last row past it (the editor is emptied: Cleared), else
    // to the next row (its statement in *statement). With an empty history, or past the last
    // row already, nothing moves and the editor keeps what it holds (None).
    NextStep next(QString *statement);

    // "Comando Precedente" is enabled unless the cursor is before the first row.
    bool canGoBack() const { return !isEmpty() && !m_beforeFirst; }
    // "Comando Successivo" is enabled while there is something to move to and the editor is
    // not empty (an editor emptied past the last row has nothing to go on to).
    bool canGoForward(bool editorEmpty) const;

    bool isBeforeFirst() const { return m_beforeFirst; }
    bool isAfterLast() const { return m_afterLast; }
    int currentRow() const { return m_row; } // -1 when empty

private:
    QStringList m_rows;
    int m_row = -1;
    bool m_beforeFirst = false;
    bool m_afterLast = false;
};

} // namespace desk::options
