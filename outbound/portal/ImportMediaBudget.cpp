/*
 * Decides, before each media file of an import run, whether one more may be written, and words the
 * refusal. Both checks assume the next file has the largest allowed size, not its real size.
 */
#include "outbound/portal/ImportMediaBudget.h"

#include "outbound/portal/PortalLimits.h"

namespace outbound::portal {

namespace {

qint64 mebibytes(qint64 bytes)
{
    // Whole MiB, rounded down: 3,000,000 bytes gives 2.
    return bytes >> 20;
}

const QString kResume = QStringLiteral("\r\rLe foto e i video già scaricati restano: per il resto, "
                                       "ripetere l'importazione mantenendo gli annunci già "
                                       "scaricati.");

} // namespace

ImportMediaBudget::ImportMediaBudget()
    : m_limits{kMaxMediaBytesPerImport, kMaxMediaFileBytes, kMinFreePhotoFolderBytes}
{
}

ImportMediaBudget::Verdict ImportMediaBudget::nextFile(std::optional<qint64> freeBytes) const
{
    // With runBytes 100, fileBytes 10 and 91 already spent, 101 exceeds 100, so the file is
    // refused even if it would turn out small.
    if (m_spent + m_limits.fileBytes > m_limits.runBytes)
        return Verdict::RunBudgetSpent;
    // Unknown free space skips this check. With 50 free, fileBytes 10 and freeFloor 45, 40 is
    // under the floor, so the answer is DiskFull.
    if (freeBytes && *freeBytes - m_limits.fileBytes < m_limits.freeFloor)
        return Verdict::DiskFull;
    return Verdict::Allowed;
}

QString ImportMediaBudget::refusal(Verdict verdict, std::optional<qint64> freeBytes) const
{
    switch (verdict) {
    case Verdict::Allowed:
        break;
    case Verdict::RunBudgetSpent:
        return QStringLiteral("Questa importazione ha scaricato %1 MiB di foto e video: un altro "
                              "file supererebbe il massimo di %2 MiB per un'importazione, che si "
                              "interrompe qui.")
                   .arg(mebibytes(m_spent))
                   .arg(mebibytes(m_limits.runBytes)) +
               kResume;
    case Verdict::DiskFull:
        return QStringLiteral("Sul disco della cartella delle foto restano %1 MiB liberi: per "
                              "un altro file ne servono almeno %2, perché ne restino liberi %3. "
                              "L'importazione si interrompe qui.")
                   .arg(mebibytes(freeBytes.value_or(0)))
                   .arg(mebibytes(m_limits.fileBytes + m_limits.freeFloor))
                   .arg(mebibytes(m_limits.freeFloor)) +
               kResume;
    }
    // Allowed has no message and gives an empty text.
    return QString();
}

} // namespace outbound::portal
