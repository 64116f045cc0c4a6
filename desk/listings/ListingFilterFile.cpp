/*
 * Turns the listing search's saved filter parameters into the bytes of a one-section INI text and
 * back, and writes or reads them as a file. toBytes builds the key=value lines in a fixed order,
 * writing numbers through numberText and texts through iniValue, and encodes the result as
 * Windows-1252. fromBytes parses the bytes with IniFile and reads each key back, either directly
 * or through numberValue and indexValue, which replace missing or unusable values with defaults.
 * save and load wrap these two with file handling.
 */
#include "desk/listings/ListingFilterFile.h"

#include "platform/text/Cp1252.h"
#include "platform/text/IniFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <cmath>
#include <stdexcept>

namespace desk::listings {

const char *const ListingFilterFile::kSection = "Ricerca Annunci";

namespace {

const QString kCliente = QStringLiteral("Cliente");
const QString kComune = QStringLiteral("Comune");
const QString kTipologiaImmobili = QStringLiteral("Tipologia Immobili");
const QString kTipologiaAnnunci = QStringLiteral("Tipologia Annunci");
const QString kLocalita = QStringLiteral("Località");
const QString kRiferimento = QStringLiteral("Riferimento");
const QString kPrezzoMin = QStringLiteral("Prezzo Min");
const QString kPrezzoMax = QStringLiteral("Prezzo Max");
const QString kMqMin = QStringLiteral("Mq Min");
const QString kMqMax = QStringLiteral("Mq Max");
const QString kLocaliMin = QStringLiteral("Locali Min");
const QString kLocaliMax = QStringLiteral("Locali Max");
const QString kInattivi = QStringLiteral("Inattivi");
const QString kPriorita = QStringLiteral("Priorità");

// As the Italian desktop writes a number: the shortest text that reads back the same value,
// "," before the decimals, no grouping.
QString numberText(double value)
{
    // Example: 150000.99 gives "150000,99", and 1000000 gives "1000000" rather than "1.000.000",
    // so the reader below can take it back.
    QLocale italian(QLocale::Italian, QLocale::Italy);
    italian.setNumberOptions(QLocale::OmitGroupSeparator);
    return italian.toString(value, 'f', QLocale::FloatingPointShortest);
}

// A text as the INI reader gives it back: readers (ours and the Windows profile functions)
// drop the blanks around a value and one pair of quotes around it, so a text that has either
// at its ends is written in double quotes.
QString iniValue(const QString &text)
{
    // Examples: "'via'" is written as "\"'via'\"", and " centro" (with a leading blank) as "\"
    // centro\"". A reader strips those outer quotes and gets the original text back, where it
    // would otherwise lose the inner quotes or the blank.
    const bool quoted = text.size() >= 2 && text.front() == text.back() &&
                        (text.front() == QLatin1Char('"') || text.front() == QLatin1Char('\''));
    if (quoted || text.trimmed() != text)
        return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

double numberValue(const platform::text::IniFile &ini, const QString &key)
{
    const std::optional<QString> text =
        ini.find(QString::fromLatin1(ListingFilterFile::kSection), key);
    if (!text)
        return 0;
    QString plain = text->trimmed();
    // Both separators are accepted: "150000,99" becomes "150000.99" and is read in the C locale. A
    // text with grouping, such as "1.500,5", becomes "1.500.5", fails to read and gives 0.
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    // A missing key, an unreadable number, or one that reads as infinity or NaN all give 0.
    return ok && std::isfinite(value) ? value : 0;
}

int indexValue(const platform::text::IniFile &ini, const QString &key, int low, int high,
               int fallback)
{
    const int value = ini.integer(QString::fromLatin1(ListingFilterFile::kSection), key, fallback);
    // Values outside [low, high] fall back. Example: Inattivi=3 gives 0, and Priorità=7 gives -1.
    return value >= low && value <= high ? value : fallback;
}

} // namespace

QByteArray ListingFilterFile::toBytes() const
{
    const QList<std::pair<QString, QString>> lines = {
        {kCliente, client},
        {kComune, town},
        {kTipologiaImmobili, propertyType},
        {kTipologiaAnnunci, listingType},
        {kLocalita, locality},
        {kRiferimento, reference},
        {kPrezzoMin, numberText(priceMin)},
        {kPrezzoMax, numberText(priceMax)},
        {kMqMin, numberText(areaMin)},
        {kMqMax, numberText(areaMax)},
        {kLocaliMin, numberText(roomsMin)},
        {kLocaliMax, numberText(roomsMax)},
        {kInattivi, QString::number(status)},
        {kPriorita, QString::number(priority)},
    };
    // The section header comes first, and every line, the header included, ends in CR LF.
    QString text = QLatin1Char('[') + QString::fromLatin1(kSection) + QStringLiteral("]\r\n");
    for (const auto &[key, value] : lines)
        text += key + QLatin1Char('=') + iniValue(value) + QStringLiteral("\r\n");
    return platform::text::encodeCp1252(text);
}

ListingFilterFile ListingFilterFile::fromBytes(const QByteArray &bytes)
{
    const platform::text::IniFile ini = platform::text::IniFile::parse(bytes);
    const QString section = QString::fromLatin1(kSection);
    const auto text = [&](const QString &key) {
        return ini.find(section, key).value_or(QString());
    };
    ListingFilterFile f;
    f.client = text(kCliente);
    f.town = text(kComune);
    f.propertyType = text(kTipologiaImmobili);
    f.listingType = text(kTipologiaAnnunci);
    f.locality = text(kLocalita);
    f.reference = text(kRiferimento);
    f.priceMin = numberValue(ini, kPrezzoMin);
    f.priceMax = numberValue(ini, kPrezzoMax);
    f.areaMin = numberValue(ini, kMqMin);
    f.areaMax = numberValue(ini, kMqMax);
    f.roomsMin = numberValue(ini, kLocaliMin);
    f.roomsMax = numberValue(ini, kLocaliMax);
    // Status may be -1 to 2; anything else becomes 0.
    f.status = indexValue(ini, kInattivi, -1, 2, 0);
    // Priority may be -1 to 6; anything else becomes -1 (none).
    f.priority = indexValue(ini, kPriorita, -1, 6, -1);
    return f;
}

void ListingFilterFile::save(const QString &path) const
{
    // The bytes are built before the file is opened, so an encoding error is thrown while the
    // existing file is still untouched.
    const QByteArray bytes = toBytes();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // a short write or a failed commit therefore leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("Impossibile scrivere il file %1: %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
}

ListingFilterFile ListingFilterFile::load(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives a default-constructed ListingFilterFile, the same values
    // a parse of an empty file would give.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromBytes(file.readAll());
}

} // namespace desk::listings
