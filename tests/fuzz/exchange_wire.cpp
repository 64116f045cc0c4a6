// The request line of a command: whatever the command, one line of Base64 ended by CR LF,
// which the server's side (Base64, unscramble, Windows-1252) reads back as the very command;
// the scrambler's two directions are inverse; the fields of a command rebuild it; the length
// prefix of a file reads back as written.
#include "FuzzCheck.h"

#include "platform/exchange/ExchangeWire.h"
#include "platform/exchange/Scrambler.h"
#include "platform/text/Cp1252.h"

#include <QStringList>

using namespace platform::exchange;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const quint16 key = in.u16();
    const quint32 length = in.u32();
    const QByteArray bytes = in.rest();

    FUZZ_CHECK(unscrambleText(scrambleText(bytes, key), key) == bytes);
    FUZZ_CHECK(scrambleText(unscrambleText(bytes, key), key) == bytes);
    FUZZ_CHECK(scrambleText(bytes, key).size() == bytes.size());

    const QString command = platform::text::decodeCp1252(bytes);
    const QByteArray line = requestLine(command, key);
    FUZZ_CHECK(line.endsWith("\r\n"));
    const QByteArray body = line.chopped(2);
    FUZZ_CHECK(!body.contains('\r') && !body.contains('\n'));
    const auto decoded =
        QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors);
    FUZZ_CHECK(decoded);
    FUZZ_CHECK(unscrambleText(decoded.decoded, key) == bytes);

    // The fields between the bars, joined again, are the command.
    const QStringList fields = command.split(QLatin1Char('|'));
    const int count = int(fields.size());
    for (const int n : {1, 2, (count + 1) / 2, count}) {
        if (n <= count)
            FUZZ_CHECK(commandField(command, n) == fields[n - 1]);
    }
    FUZZ_CHECK(commandField(command, count + 1).isEmpty() && commandField(command, 0).isEmpty());
    FUZZ_CHECK(fields.join(QLatin1Char('|')) == command);
    FUZZ_CHECK(commandName(command) == fields.first());
    const CommandKind kind = commandKind(command);
    FUZZ_CHECK((kind == CommandKind::ReceiveFile) ==
               command.startsWith(QLatin1String("RiceviFile")));

    const QByteArray prefix = lengthPrefix(length);
    FUZZ_CHECK(prefix.size() == 4);
    FUZZ_CHECK(readLengthPrefix(prefix) == length);
    return 0;
}
