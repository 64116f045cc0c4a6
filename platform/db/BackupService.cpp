#include "BackupService.h"

#include "DbError.h"
#include "Firebird.h"

#include <ibase.h>

#include "platform/files/ReplacingFile.h"

#include <vector>

namespace platform::db {

namespace {

// The length of one item of the answer is a 16-bit number: with a larger buffer the service
// answers "truncated" without sending anything.
constexpr int kReceiveBufferSize = 16 * 1024;
// The service answers a query at the latest after this many seconds, also with no data yet,
// so that the caller's progress keeps running during long pauses of the server.
constexpr int kQueryTimeoutSeconds = 1;
constexpr int kMaxEmptyFullAnswers = 100;

// A host name before the first ':' (with an optional "/port"); a single letter is a Windows
// drive ("C:\..."), which names a local file.
bool hasServerPrefix(const QString &connectionString, qsizetype *colon)
{
    const qsizetype at = connectionString.indexOf(QLatin1Char(':'));
    if (at <= 1)
        return false;
    const QString host = connectionString.left(at);
    if (host.contains(QLatin1Char('\\')) || host.startsWith(QLatin1Char('/')))
        return false;
    *colon = at;
    return true;
}

unsigned readLength(const unsigned char *p)
{
    return unsigned(isc_portable_integer(p, 2));
}

class ServiceHandle {
public:
    explicit ServiceHandle(Firebird::IService *service) : m_service(service) {}
    ~ServiceHandle()
    {
        fb::Status status;
        try {
            m_service->detach(status.get());
        } catch (const Firebird::FbException &) {
            m_service->release();
        }
    }
    ServiceHandle(const ServiceHandle &) = delete;
    ServiceHandle &operator=(const ServiceHandle &) = delete;

    Firebird::IService *operator->() const { return m_service; }

private:
    Firebird::IService *m_service = nullptr;
};

enum class Answer { Data, Waiting, Full, End };

// Writes the data of one answer of the service and tells what comes next.
Answer readAnswer(const unsigned char *p, const unsigned char *end,
                  platform::files::ReplacingFile &file, qint64 &written)
{
    Answer answer = Answer::End;
    while (p < end && *p != isc_info_end) {
        const unsigned char item = *p++;
        switch (item) {
        case isc_info_svc_to_eof: {
            if (end - p < 2)
                throw DbError(QStringLiteral("Risposta incompleta del servizio di backup."));
            const unsigned length = readLength(p);
            p += 2;
            if (unsigned(end - p) < length)
                throw DbError(QStringLiteral("Risposta incompleta del servizio di backup."));
            if (length > 0) {
                if (file.write(reinterpret_cast<const char *>(p), qint64(length)) != qint64(length))
                    throw DbError(QStringLiteral("Impossibile scrivere il file di backup %1: %2")
                                      .arg(file.fileName(), file.errorString()));
                written += length;
                answer = Answer::Data;
            }
            p += length;
            break;
        }
        case isc_info_truncated: // the buffer was full: more data waits
            return answer == Answer::Data ? Answer::Data : Answer::Full;
        case isc_info_svc_timeout: // no data within the time-out: the backup goes on
        case isc_info_data_not_ready:
            return answer == Answer::Data ? Answer::Data : Answer::Waiting;
        default:
            throw DbError(
                QStringLiteral("Risposta inattesa del servizio di backup (%1).").arg(int(item)));
        }
    }
    return answer;
}

} // namespace

ServiceTarget serviceTargetFor(const QString &connectionString)
{
    qsizetype colon = 0;
    if (!hasServerPrefix(connectionString, &colon))
        return {QStringLiteral("service_mgr"), connectionString};
    return {connectionString.left(colon) + QStringLiteral(":service_mgr"),
            connectionString.mid(colon + 1)};
}

void BackupService::backup(const ConnectionSettings &settings, const QString &targetFile,
                           const Progress &progress, const platform::files::FileAccess &access)
{
    const ServiceTarget target = serviceTargetFor(settings.connectionString);

    fb::ParameterBlock attach(Firebird::IXpbBuilder::SPB_ATTACH);
    attach.string(isc_spb_user_name, settings.user.toUtf8());
    attach.string(isc_spb_password, settings.password.toUtf8());
    attach.tag(isc_spb_utf8_filename);
    const QByteArray serviceName = target.service.toUtf8();
    ServiceHandle service(fb::call([&](auto *st) {
        return fb::provider()->attachServiceManager(st, serviceName.constData(), attach.size(),
                                                    attach.data());
    }));

    // "stdout" as the backup file makes the service send the backup to its caller.
    fb::ParameterBlock start(Firebird::IXpbBuilder::SPB_START);
    start.tag(isc_action_svc_backup);
    start.string(isc_spb_dbname, target.databasePath.toUtf8());
    start.string(isc_spb_bkp_file, QByteArrayLiteral("stdout"));
    fb::call([&](auto *st) { service->start(st, start.size(), start.data()); });

    platform::files::ReplacingFile file(targetFile, access);
    if (!file.open())
        throw DbError(QStringLiteral("Impossibile creare il file di backup %1: %2")
                          .arg(targetFile, file.errorString()));

    const unsigned char send[] = {isc_info_svc_timeout, 4, 0, kQueryTimeoutSeconds, 0, 0, 0,
                                  isc_info_end};
    const unsigned char receive[] = {isc_info_svc_to_eof};
    std::vector<unsigned char> buffer(kReceiveBufferSize);
    qint64 written = 0;
    int emptyFullAnswers = 0;
    for (;;) {
        fb::call([&](auto *st) {
            service->query(st, sizeof send, send, sizeof receive, receive, unsigned(buffer.size()),
                           buffer.data());
        });
        const Answer answer =
            readAnswer(buffer.data(), buffer.data() + buffer.size(), file, written);
        if (progress)
            progress(written);
        if (answer == Answer::End)
            break;
        // A service that keeps saying "buffer full" without sending anything would keep
        // this loop busy for ever.
        emptyFullAnswers = answer == Answer::Full ? emptyFullAnswers + 1 : 0;
        if (emptyFullAnswers > kMaxEmptyFullAnswers)
            throw DbError(QStringLiteral("Il servizio di backup non invia dati."));
    }
    if (written == 0)
        throw DbError(QStringLiteral("Il servizio di backup non ha inviato dati per %1.")
                          .arg(target.databasePath));
    if (!file.commit())
        throw DbError(QStringLiteral("Impossibile scrivere il file di backup %1: %2")
                          .arg(targetFile, file.errorString()));
}

} // namespace platform::db
