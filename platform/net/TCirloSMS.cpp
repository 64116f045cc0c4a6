/*
 * Client for an SMS gateway reached by HTTP form posts. sendSms(), creditReply(), getMessages()
 * and ackMessages() each build named fields with a command code and the account fields, then hand
 * them to post(). post() encodes every field in Windows-1252, posts it to the gateway script under
 * the base address and parses the reply with parseGatewayReply(). A NetError or any other
 * std::exception comes back as a TSmsResponse whose ErrorText begins with "Error: ", not as a
 * throw. getMessages() follows a read that returned messages with an acknowledgement.
 */
#include "platform/net/TCirloSMS.h"

#include "platform/net/GatewayReply.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetError.h"
#include "platform/text/Cp1252.h"

#include <stdexcept>
#include <utility>

namespace platform::net {

namespace {

// An invalid time sends the all-zero date, just as sendTime() sends "00:00".
QString sendDate(const QDateTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd"))
                          : QStringLiteral("0000-00-00");
}

// The text of a field the gateway's code page cannot carry, the character named whole; the
// password's is never quoted, lest a message shown or logged carry a piece of it.
QString unsendable(const char *field, const QString &value, qsizetype bad)
{
    if (qstrcmp(field, "PWD") == 0)
        return QStringLiteral("La password del gateway SMS contiene un carattere che non può "
                              "essere inviato: sono ammessi solo i caratteri dell'alfabeto "
                              "occidentale (Windows-1252).");
    return QStringLiteral("Il carattere «%1» non può essere inviato al gateway SMS: sono "
                          "ammessi solo i caratteri dell'alfabeto occidentale (Windows-1252).")
        .arg(text::characterAt(value, bad));
}

QString sendTime(const QDateTime &time)
{
    // A fixed format: the gateway wants a colon whatever the user's locale separates with.
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QStringLiteral("00:00");
}

} // namespace

// Trailing slashes are stripped so the script path joins with exactly one: a base ending "x//"
// becomes "x".
TCirloSMS::TCirloSMS(QString baseAddress, HttpOptions options)
    : m_baseAddress(std::move(baseAddress)), m_options(std::move(options))
{
    while (m_baseAddress.endsWith(QLatin1Char('/')))
        m_baseAddress.chop(1);
}

// Twenty seconds to connect, one minute for the whole request, and replies capped at 1 MiB.
HttpOptions TCirloSMS::defaultOptions()
{
    HttpOptions options;
    options.connectTimeout = std::chrono::milliseconds(20000);
    options.totalTimeout = std::chrono::milliseconds(60000);
    options.maxBodyBytes = 1024 * 1024;
    return options;
}

QString TCirloSMS::getAppId()
{
    return QStringLiteral("ZelkDesk 1.0");
}

TSmsResponse TCirloSMS::post(const QList<std::pair<const char *, QString>> &fields,
                             std::stop_token stop, bool *messagesRead) const
{
    try {
        // Every field in the gateway's code page, Windows-1252, the one its pages are written
        // in: a text it cannot carry is refused here, before anything is sent.
        FormFields form;
        // The first field that Windows-1252 cannot carry stops the loop. The runtime_error it
        // throws is caught below, so nothing is posted.
        for (const auto &[name, value] : fields) {
            QByteArray bytes;
            qsizetype bad = -1;
            if (!text::tryEncodeCp1252(value, &bytes, &bad))
                throw std::runtime_error(unsendable(name, value, bad).toStdString());
            form.append({QByteArray(name), bytes});
        }
        const HttpResponse reply = HttpClient(m_options).postForm(
            (m_baseAddress + QStringLiteral("/cgi/cirlosms_gw.php")).toUtf8(), form,
            std::move(stop));
        return parseGatewayReply(reply.body, messagesRead);
    } catch (const NetError &error) {
        TSmsResponse failed;
        failed.ErrorText = QStringLiteral("Error: ") + error.message();
        using Kind = NetError::Kind;
        // notReached marks failures where the gateway never got the request: refused, unreachable,
        // unknown host or bad address. A time-out or an HTTP status does not count.
        failed.notReached = error.kind() == Kind::Refused || error.kind() == Kind::Unreachable ||
                            error.kind() == Kind::HostUnknown || error.kind() == Kind::BadAddress;
        return failed;
    } catch (const std::exception &error) {
        TSmsResponse failed;
        failed.ErrorText = QStringLiteral("Error: ") + QString::fromUtf8(error.what());
        return failed;
    }
}

TSmsResponse TCirloSMS::sendSms(const std::optional<TSms> &message, std::stop_token stop) const
{
    // A missing message posts nothing and returns a default response with its Code cleared.
    if (!message) {
        TSmsResponse empty;
        empty.Code.clear();
        return empty;
    }
    return post({{"CMD", QStringLiteral("1")},
                 {"UID", CirloUser},
                 {"PWD", CirloPwd},
                 {"VCODE", CirloVAPCODE},
                 {"MITT", message->Sender},
                 {"DEST", message->Destination},
                 {"DATE", sendDate(message->SendTime)},
                 {"TIME", sendTime(message->SendTime)},
                 {"MSG", message->Text},
                 {"TEST", CirloTestMode ? QStringLiteral("1") : QStringLiteral("0")}},
                std::move(stop));
}

int TCirloSMS::getCredit(std::stop_token stop) const
{
    const TSmsResponse response = creditReply(std::move(stop));
    // Any code but "01" gives -1, so here a refusal and an unreached gateway look the same.
    return response.Code == QLatin1String("01") ? response.Value : -1;
}

TSmsResponse TCirloSMS::creditReply(std::stop_token stop) const
{
    return post({{"CMD", QStringLiteral("2")},
                 {"UID", CirloUser},
                 {"PWD", CirloPwd},
                 {"VCODE", CirloVAPCODE}},
                std::move(stop));
}

TSmsResponse TCirloSMS::getMessages(std::stop_token stop) const
{
    bool messagesRead = false;
    TSmsResponse response = post(
        {{"CMD", QStringLiteral("3")}, {"UID", CirloUser}, {"PWD", CirloPwd}, {"APP", getAppId()}},
        stop, &messagesRead);
    // The acknowledgement is posted only when the reply reports messages read. Its failure keeps
    // the messages and only replaces ErrorText with a warning.
    if (messagesRead && ackMessages(stop).Code != QLatin1String("01"))
        response.ErrorText = QStringLiteral("Warning: Ack to server error.");
    return response;
}

TSmsResponse TCirloSMS::ackMessages(std::stop_token stop) const
{
    return post({{"CMD", QStringLiteral("5")},
                 {"UID", CirloUser},
                 {"PWD", CirloPwd},
                 {"VCODE", CirloVAPCODE}},
                std::move(stop));
}

} // namespace platform::net
