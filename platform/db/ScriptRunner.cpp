/*
 * Splits an isql-style script into statements and runs them one after another in a single
 * Transaction object. split() scans the text with the same quote and comment rules as
 * withoutComments() and ends each statement at the current terminator, consuming SET TERM itself.
 * run() classifies each statement by its comment-free text with actionFor(), then commits, rolls
 * back, passes over, refuses, or prepares and executes it directly on the attachment. In Skip mode
 * a savepoint wraps each executed statement, and a DDL statement gets the transaction committed
 * before and after it.
 */
#include "ScriptRunner.h"

#include "Database.h"
#include "DbError.h"
#include "Internals.h"
#include "Query.h"
#include "Transaction.h"

#include "platform/text/Cp1252.h"

#include <ibase.h>

#include <QRegularExpression>

namespace platform::db {

namespace {

// Skips one quoted run starting at i (the quote character is text[i]); returns the index
// after its closing quote.
qsizetype skipQuoted(const QString &text, qsizetype i)
{
    // A doubled quote stays inside the run: for 'it''s' the loop steps over the pair and returns
    // the index after the last quote. An unterminated quote runs to the end, and text.size() is
    // returned.
    const QChar quote = text.at(i);
    qsizetype j = i + 1;
    while (j < text.size()) {
        if (text.at(j) == quote) {
            if (j + 1 < text.size() && text.at(j + 1) == quote) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return j;
}

// The statement without comments and surrounding blanks: what tells whether anything is there.
QString withoutComments(const QString &statement)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = statement.size();
    while (i < n) {
        const QChar c = statement.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype j = skipQuoted(statement, i);
            out += QStringView(statement).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && statement.at(i + 1) == QLatin1Char('-')) {
            // A line comment is dropped up to its newline, not including it; the next pass copies
            // that newline as ordinary text.
            while (i < n && statement.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && statement.at(i + 1) == QLatin1Char('*')) {
            const qsizetype j = statement.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            out += QLatin1Char(' ');
        } else {
            out += c;
            ++i;
        }
    }
    // Trimming lets a statement made only of comments and blanks come out empty, which split()
    // then drops.
    return out.trimmed();
}

const QRegularExpression &setTermPattern()
{
    // The pattern is anchored on comment-free text, so it matches only when SET TERM is the whole
    // statement; the captured run of non-blanks becomes the new terminator.
    static const QRegularExpression re(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

enum class Action { Execute, Commit, Rollback, Ignore, Refuse };

// The first match wins. COMMIT and ROLLBACK are anchored at both ends, so "COMMIT RETAIN" matches
// neither and goes to the server as an ordinary statement. The settings and refused patterns check
// only the leading words, up to a word boundary.
Action actionFor(const QString &statement)
{
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollback(QStringLiteral("^ROLLBACK(\\s+WORK)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // isql's own settings; SET GENERATOR and SET STATISTICS are real statements.
    static const QRegularExpression client(
        QStringLiteral("^SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|AUTO|ECHO|BAIL|LIST|PLAN|PLANONLY|"
                       "STATS|COUNT|HEADING|WARNINGS|WNG|BLOBDISPLAY|BLOB|TIME|ROWCOUNT|"
                       "SQLDA_DISPLAY)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // These statements would act outside the script's one attachment and transaction, or drive an
    // interactive session, so they are reported as errors instead of being run.
    static const QRegularExpression refused(
        QStringLiteral("^(CREATE\\s+DATABASE|CREATE\\s+SCHEMA|CONNECT|DROP\\s+DATABASE|"
                       "SET\\s+TRANSACTION|INPUT|OUTPUT|SHELL|QUIT|EXIT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (commit.match(statement).hasMatch())
        return Action::Commit;
    if (rollback.match(statement).hasMatch())
        return Action::Rollback;
    if (client.match(statement).hasMatch())
        return Action::Ignore;
    if (refused.match(statement).hasMatch())
        return Action::Refuse;
    return Action::Execute;
}

} // namespace

QList<ScriptStatement> ScriptRunner::split(const QString &script)
{
    QList<ScriptStatement> statements;
    // finish() replaces this when it meets a SET TERM, and the new terminator applies from the
    // next character on.
    QString terminator = QStringLiteral(";");
    const qsizetype n = script.size();
    qsizetype i = 0;
    int line = 1;
    qsizetype start = 0;
    int startLine = 1;

    // finish() takes the text since the last terminator. An empty or comment-only piece yields
    // nothing, and a SET TERM only changes the terminator. Anything else is kept trimmed, with its
    // comments still in it.
    auto finish = [&](qsizetype end) {
        const QString raw = script.mid(start, end - start);
        const QString bare = withoutComments(raw);
        if (!bare.isEmpty()) {
            const auto term = setTermPattern().match(bare);
            if (term.hasMatch()) {
                terminator = term.captured(1);
            } else {
                // The statement starts at its first non-blank line.
                int first = startLine;
                for (qsizetype k = 0; k < raw.size() && raw.at(k).isSpace(); ++k) {
                    if (raw.at(k) == QLatin1Char('\n'))
                        ++first;
                }
                statements.append({raw.trimmed(), first});
            }
        }
    };

    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype j = skipQuoted(script, i);
            // Quoted runs and block comments are skipped whole, so their newlines are counted here
            // to keep line in step.
            line += int(QStringView(script).mid(i, j - i).count(QLatin1Char('\n')));
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            // The scan stops before the newline, which the last branch then counts.
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = script.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            line += int(QStringView(script).mid(i, j - i).count(QLatin1Char('\n')));
            i = j;
        } else if (QStringView(script).mid(i).startsWith(terminator)) {
            // "SET TERM" ends at the terminator it replaces: step over that one.
            const qsizetype ended = terminator.size();
            // For "SET TERM ^ ;", ended is 1 (the old ";"), and after finish() the scan looks for
            // "^".
            finish(i);
            i += ended;
            start = i;
            // The next statement's line starts where the terminator ended; finish() adds any
            // leading blank lines.
            startLine = line;
        } else {
            if (c == QLatin1Char('\n'))
                ++line;
            ++i;
        }
    }
    // Text after the last terminator is still a statement, so a final statement with no terminator
    // is not lost.
    finish(n);
    return statements;
}

ScriptResult ScriptRunner::run(Database &database, const QString &script, OnError onError,
                               const std::function<void(int, int)> &progress)
{
    const QList<ScriptStatement> statements = split(script);
    ScriptResult result;
    Transaction transaction(database);
    // Statements are prepared on the attachment itself, so the ":NAME" handling of Query never
    // touches them.
    Firebird::IAttachment *attachment = database.impl()->requireAttachment();

    auto fail = [&](const ScriptStatement &s, const QString &error) {
        result.failures.append({s, error});
    };

    for (int k = 0; k < statements.size(); ++k) {
        const ScriptStatement &s = statements.at(k);
        // The index is passed before the statement runs, so (0, total) comes first; the final
        // (total, total) follows only a run that was not stopped.
        if (progress)
            progress(k, int(statements.size()));
        // The action is chosen on the comment-free text, while the server receives s.text with its
        // comments.
        const QString bare = withoutComments(s.text);
        try {
            switch (actionFor(bare)) {
            case Action::Commit:
                transaction.commit();
                break;
            case Action::Rollback:
                transaction.rollback();
                break;
            case Action::Ignore:
                break;
            case Action::Refuse:
                throw DbError(QStringLiteral("Istruzione non ammessa in uno script di "
                                             "aggiornamento."));
            case Action::Execute: {
                // Statements run as written: ":name" inside procedures and triggers is
                // PSQL, not a parameter, so the text goes to the server untouched.
                const QByteArray sql = text::encodeCp1252(s.text);
                // The text was encoded above, before start(), so text that WIN1252 cannot hold
                // fails before the transaction is touched.
                transaction.start();
                Firebird::ITransaction *tra = transaction.impl()->handle;
                const bool guarded = onError == OnError::Skip;
                bool savepointOpen = false;
                if (guarded) {
                    // In Skip mode the savepoint lets a failing statement's own changes be undone
                    // while the earlier work in the transaction stays.
                    transaction.savepoint(QStringLiteral("ZELK_SCRIPT"));
                    savepointOpen = true;
                }
                Firebird::IStatement *statement = nullptr;
                try {
                    statement = fb::call([&](auto *st) {
                        // This prepares in dialect 1, and PREPARE_PREFETCH_TYPE fetches the
                        // statement type together with the prepare for getType() below.
                        return attachment->prepare(st, tra, unsigned(sql.size()), sql.constData(),
                                                   1, Firebird::IStatement::PREPARE_PREFETCH_TYPE);
                    });
                    const unsigned type =
                        fb::call([&](auto *st) { return statement->getType(st); });
                    // A DDL statement's work is only checked at its commit, and a failing
                    // commit rolls back the whole transaction: commit what ran before it, so
                    // that only this statement can be lost. The statement belongs to the
                    // attachment and runs in the transaction started next.
                    if (type == isc_info_sql_stmt_ddl) {
                        if (savepointOpen) {
                            // The savepoint belongs to the transaction that is about to be
                            // committed. Clearing savepointOpen also keeps the catch block from
                            // rolling back to it.
                            transaction.releaseSavepoint(QStringLiteral("ZELK_SCRIPT"));
                            savepointOpen = false;
                        }
                        transaction.commit();
                        transaction.start();
                        // The old handle refers to the committed transaction, so it is read again
                        // after start().
                        tra = transaction.impl()->handle;
                    }
                    fb::call([&](auto *st) {
                        // A select is not executed: its cursor is opened and closed at once.
                        if (type == isc_info_sql_stmt_select ||
                            type == isc_info_sql_stmt_select_for_upd) {
                            // Nobody reads a script's result rows: open and close.
                            statement->openCursor(st, tra, nullptr, nullptr, nullptr, 0)->close(st);
                        } else {
                            statement->execute(st, tra, nullptr, nullptr, nullptr, nullptr);
                        }
                    });
                    // Freeing and then clearing the pointer keeps the catch block from releasing a
                    // statement that is already freed.
                    fb::call([&](auto *st) { statement->free(st); });
                    statement = nullptr;
                    if (savepointOpen) {
                        transaction.releaseSavepoint(QStringLiteral("ZELK_SCRIPT"));
                        savepointOpen = false;
                    }
                    // Later statements build on the definitions: make them real now.
                    if (type == isc_info_sql_stmt_ddl) {
                        try {
                            // If this commit fails, the transaction is rolled back while it is
                            // still active, so the next statement starts fresh, and the error is
                            // rethrown to be recorded.
                            transaction.commit();
                        } catch (...) {
                            if (transaction.isActive())
                                transaction.rollback();
                            throw;
                        }
                    }
                } catch (...) {
                    // release() takes no status, so it suits a path that is already unwinding.
                    if (statement)
                        statement->release();
                    // This undoes the failing statement's work alone and releases the name, so the
                    // next statement can set it again. It is skipped once a DDL commit has
                    // released the savepoint.
                    if (savepointOpen && transaction.isActive()) {
                        transaction.rollbackToSavepoint(QStringLiteral("ZELK_SCRIPT"));
                        transaction.releaseSavepoint(QStringLiteral("ZELK_SCRIPT"));
                    }
                    throw;
                }
                break;
            }
            }
            // executed also counts COMMIT, ROLLBACK and passed-over settings, not only statements
            // sent to the server.
            ++result.executed;
        } catch (const std::exception &e) {
            fail(s, QString::fromUtf8(e.what()));
            // Stop rolls back everything since the last commit and returns with no final commit
            // and no final progress call. Skip goes on with the next statement.
            if (onError == OnError::Stop) {
                if (transaction.isActive())
                    transaction.rollback();
                return result;
            }
        }
    }
    // This is also reached in Skip mode after failures, so the work that survived their savepoints
    // is committed.
    transaction.commit();
    if (progress)
        progress(int(statements.size()), int(statements.size()));
    return result;
}

} // namespace platform::db
