// The listing search's saved filter (".par"): any bytes read as a filter whose indexes are in
// range and whose numbers are finite; a filter written and read back is the same filter, and
// so is a filter read from outside, written and read again.
#include "FuzzCheck.h"

#include "desk/listings/ListingFilterFile.h"
#include "platform/text/Cp1252.h"

#include <cmath>
#include <cstring>

using desk::listings::ListingFilterFile;

namespace {

// A text as the filter bar's boxes show one: a single line, anything else allowed (blanks
// and quotes at its ends included).
QString boxText(fuzz::Input &in)
{
    QString text = platform::text::decodeCp1252(in.piece());
    return text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

double number(fuzz::Input &in)
{
    const uint64_t bits = in.u64();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) ? value : 0;
}

void checkRange(const ListingFilterFile &f)
{
    FUZZ_CHECK(f.status >= -1 && f.status <= 2);
    FUZZ_CHECK(f.priority >= -1 && f.priority <= 6);
    for (const double d : {f.priceMin, f.priceMax, f.areaMin, f.areaMax, f.roomsMin, f.roomsMax})
        FUZZ_CHECK(std::isfinite(d));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ListingFilterFile read = ListingFilterFile::fromBytes(bytes);
    checkRange(read);
    if (platform::text::tryEncodeCp1252(read.client + read.town + read.propertyType +
                                            read.listingType + read.locality + read.reference,
                                        nullptr))
        FUZZ_CHECK(ListingFilterFile::fromBytes(read.toBytes()) == read);

    fuzz::Input in(data, size);
    ListingFilterFile f;
    for (QString *t :
         {&f.client, &f.town, &f.propertyType, &f.listingType, &f.locality, &f.reference})
        *t = boxText(in);
    for (double *d : {&f.priceMin, &f.priceMax, &f.areaMin, &f.areaMax, &f.roomsMin, &f.roomsMax})
        *d = number(in);
    f.status = in.byte() % 4 - 1;
    f.priority = in.byte() % 8 - 1;
    FUZZ_CHECK(ListingFilterFile::fromBytes(f.toBytes()) == f);
    return 0;
}
