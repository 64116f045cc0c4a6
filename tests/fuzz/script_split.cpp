// The splitter of the database-update scripts: whatever the script (quotes, comments and
// "SET TERM" left open included), it ends, and gives the statements in the script's order,
// each a non-empty trimmed piece of the script's own text, starting at a line no earlier
// than where its text is first found and within the script.
#include "FuzzCheck.h"

#include "platform/db/ScriptRunner.h"
#include "platform/text/Cp1252.h"

using platform::db::ScriptRunner;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString script = platform::text::decodeCp1252(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const int lines = int(script.count(QLatin1Char('\n'))) + 1;
    qsizetype cursor = 0;
    int previousLine = 1;
    for (const platform::db::ScriptStatement &statement : ScriptRunner::split(script)) {
        FUZZ_CHECK(!statement.text.isEmpty());
        FUZZ_CHECK(statement.text == statement.text.trimmed());
        const qsizetype at = script.indexOf(statement.text, cursor);
        FUZZ_CHECK(at >= 0);
        const int earliest = int(QStringView(script).left(at).count(QLatin1Char('\n'))) + 1;
        FUZZ_CHECK(statement.line >= earliest && statement.line <= lines);
        FUZZ_CHECK(statement.line >= previousLine);
        previousLine = statement.line;
        cursor = at + statement.text.size();
    }
    return 0;
}
