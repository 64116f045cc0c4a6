/*
 * Implements the console's statement history and its cursor. The two flags mark the positions
 * before the first row and past the last row, while m_row keeps the index of the nearest row.
 */
#include "desk/options/StatementHistory.h"

namespace desk::options {

void StatementHistory::append(const QString &statement)
{
    m_rows << statement;
    // The new statement becomes the current row and both flags are cleared, so either button can
    // be used again.
    m_row = int(m_rows.size()) - 1;
    m_beforeFirst = false;
    m_afterLast = false;
}

QString StatementHistory::previous(bool editorEmpty)
{
    if (isEmpty())
        return {};
    // Past the last row the cursor still stands on the last row, as a data set's does.
    if (editorEmpty)
        m_row = int(m_rows.size()) - 1;
    else if (m_row > 0)
        --m_row;
    m_afterLast = false;
    m_beforeFirst = false;
    const QString statement = m_rows.at(m_row);
    if (m_row == 0)
        m_beforeFirst = true;
    return statement;
}

StatementHistory::NextStep StatementHistory::next(QString *statement)
{
    if (isEmpty() || m_afterLast)
        return NextStep::None;
    m_beforeFirst = false;
    // Example: rows A, B, C with the cursor on C: next() gives Cleared and m_row stays 2, so
    // previous() with the now empty editor returns C.
    if (m_row == int(m_rows.size()) - 1) {
        m_afterLast = true;
        return NextStep::Cleared;
    }
    ++m_row;
    *statement = m_rows.at(m_row);
    return NextStep::Statement;
}

bool StatementHistory::canGoForward(bool editorEmpty) const
{
    return !isEmpty() && !m_afterLast && !editorEmpty;
}

} // namespace desk::options
