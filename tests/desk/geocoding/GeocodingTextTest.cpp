/*
 * Checks the text pieces of geocoding without any network: building the query and its town
 * fallback from address fields, percent-encoding the query as Windows-1252 bytes into service
 * URLs, and writing millionths of a degree with five decimals. It also covers scanning a reply
 * body for latitude_e6 and longitude_e6, the cache key and its normalized text, the editor's error
 * message, and how MapCoordinates keeps the coordinates and the last query. Each table row streams
 * its input on failure, so the failing row can be identified.
 */
#include "desk/geocoding/GeocodeCache.h"
#include "desk/geocoding/GeocodeReply.h"
#include "desk/geocoding/GeocodeResult.h"
#include "desk/geocoding/MapCoordinates.h"
#include "desk/geocoding/MapQuery.h"
#include "desk/geocoding/MapServiceUrl.h"
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

using namespace desk::geocoding;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(MapQuery, BuildsTheQueryAndItsFallbackFromTheAddressFields)
{
    struct Case {
        const char *address, *civic, *locality, *town, *first, *fallback;
    };
    // The rows show that the town drops its parenthesized part, blank fields are trimmed or
    // skipped, and the locality is used only when both address and civic are blank; the fallback
    // is always "q=" plus the town. Text is not encoded at this stage.
    const Case cases[] = {
        {"Via Roma", "10", "", "MILANO (ZONA CENTRO)", "q=Via Roma 10 MILANO", "q=MILANO"},
        {"", "", "", "TORINO", "q=TORINO", "q=TORINO"},
        {"  ", "", "  BORGO SAN PAOLO ", "TORINO", "q=BORGO SAN PAOLO TORINO", "q=TORINO"},
        {"Via Po", "", "CENTRO", "TORINO", "q=Via Po TORINO", "q=TORINO"},
        {"", "5", "CENTRO", "ROMA", "q=5 ROMA", "q=ROMA"},
        {"Via dell'Età & C.", "#3", "", "FORLÌ", "q=Via dell'Età & C. #3 FORLÌ", "q=FORLÌ"},
    };
    for (const Case &c : cases) {
        const MapQuery query(u(c.address), u(c.civic), u(c.locality), u(c.town));
        EXPECT_EQ(query.first(), u(c.first)) << c.address << "|" << c.town;
        EXPECT_EQ(query.fallback(), u(c.fallback)) << c.address << "|" << c.town;
    }
}

TEST(MapServiceUrl, PercentEncodesTheWindows1252BytesAfterTheKey)
{
    struct Case {
        const char *query;
        const char *encoded;
    };
    // Unreserved ASCII passes through; % becomes %25; only the leading "q=" survives, and later =
    // and + are escaped. € becomes %80, Š %8A and À %C0, their Windows-1252 bytes.
    const Case cases[] = {
        {"q=Via Dell'Età & C. #3 Forlì", "q=Via%20Dell%27Et%E0%20%26%20C.%20%233%20Forl%EC"},
        {"q=a-b.c_d~e09AZ", "q=a-b.c_d~e09AZ"},
        {"q=50% = 1/2+q=x", "q=50%25%20%3D%201%2F2%2Bq%3Dx"},
        {"q=€ ŠÀ", "q=%80%20%8A%C0"},
        {"x&q=y", "x%26q%3Dy"}, // no leading key: nothing left unencoded
    };
    for (const Case &c : cases)
        EXPECT_EQ(MapServiceUrl::encodeQuery(u(c.query)), QByteArray(c.encoded)) << c.query;
}

TEST(MapServiceUrl, RefusesAQueryOutsideWindows1252)
{
    // Ω has no Windows-1252 byte, so encoding throws rather than substituting another character.
    EXPECT_THROW(MapServiceUrl::encodeQuery(u("q=Via Ωmega")), platform::text::EncodingError);
}

TEST(MapServiceUrl, AddressesByQueryAndByCoordinates)
{
    const MapServiceUrl service(QStringLiteral("http://maps.example.invalid/"));
    // The trailing slash of the base does not produce a double slash before "maps".
    EXPECT_EQ(service.forQuery(u("q=Via Roma 10 MILANO")),
              "http://maps.example.invalid/maps?hl=it&f=q&q=Via%20Roma%2010%20MILANO&mrt=loc");
    // The arguments are longitude then latitude, but the URL puts latitude first, rounded to five
    // decimals, and adds zoom 16.
    EXPECT_EQ(service.forCoordinates(9190347, 45464211),
              "http://maps.example.invalid/maps?hl=it&f=q&q=45.46421,9.19035&mrt=loc&z=16");
}

TEST(MapServiceUrl, DegreesWithFiveDecimals)
{
    struct Case {
        qint64 millionths;
        const char *text;
    };
    // Rounding is half away from zero (45123455 becomes 45.12346, -45123455 becomes -45.12346); -4
    // rounds to "0.00000" with no minus sign; values beyond the valid range are still formatted,
    // e.g. 1234567890 becomes 1234.56789.
    const Case cases[] = {
        {45464211, "45.46421"},
        {9190347, "9.19035"},
        {45123455, "45.12346"},
        {-45123455, "-45.12346"},
        {-123456, "-0.12346"},
        {0, "0.00000"},
        {-4, "0.00000"},
        {5, "0.00001"},
        {180000000, "180.00000"},
        {1234567890, "1234.56789"},
        {-180000000, "-180.00000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MapServiceUrl::degrees(c.millionths), u(c.text)) << c.millionths;
}

TEST(GeocodeReply, ReadsTheTwoNumbers)
{
    struct Case {
        const char *name;
        const char *body;
        qint32 latitude, longitude;
        bool located;
    };
    // A value counts only if it ends at "&"; one that ends at a line end is dropped. Markers may
    // come in either order and on lines ending in LF, CRLF or CR. A leading sign is accepted,
    // while blanks, decimal points and letters are not. Values must fit in qint32. The scan stops
    // once the longitude is read, a later latitude line replaces an earlier one, and only the
    // first marker on a line counts. Located means that both values were read.
    const Case cases[] = {
        {"one line", "<a href='x?ll=1&latitude_e6=45464211&longitude_e6=9190347&z=3'>", 45464211,
         9190347, true},
        {"longitude first on the line", "longitude_e6=9190347&latitude_e6=45464211&", 45464211,
         9190347, true},
        {"separate lines", "a\nlatitude_e6=45464211&amp;\n<br>\nlongitude_e6=9190347&amp;\n",
         45464211, 9190347, true},
        {"CR LF lines", "latitude_e6=-33868820&\r\nlongitude_e6=151209296&\r\n", -33868820,
         151209296, true},
        {"CR lines", "latitude_e6=+1&\rlongitude_e6=-2&", 1, -2, true},
        {"longitude ends its line", "latitude_e6=45464211&\nlongitude_e6=9190347\n&", 45464211, 0,
         false},
        {"latitude ends its line", "latitude_e6=45464211\n&longitude_e6=9190347&", 0, 9190347,
         false},
        {"no values", "<html><body>Nessun risultato.</body></html>", 0, 0, false},
        {"empty", "", 0, 0, false},
        {"not a number", "latitude_e6=45.4&longitude_e6=9a&", 0, 0, false},
        {"blank in the number", "latitude_e6= 45&longitude_e6=9 &", 0, 0, false},
        {"beyond 32 bits", "latitude_e6=2147483648&longitude_e6=-2147483648&", 0, -2147483647 - 1,
         false},
        {"scan ends at the longitude", "longitude_e6=9190347&\nlatitude_e6=45464211&", 0, 9190347,
         false},
        {"latest latitude", "latitude_e6=1&\nlatitude_e6=2&\nlongitude_e6=3&", 2, 3, true},
        {"only the first marker of a line", "latitude_e6=7&latitude_e6=8&longitude_e6=9&", 7, 9,
         true},
    };
    for (const Case &c : cases) {
        const GeocodeReply reply = GeocodeReply::parse(QByteArray(c.body));
        EXPECT_EQ(reply.latitude(), c.latitude) << c.name;
        EXPECT_EQ(reply.longitude(), c.longitude) << c.name;
        EXPECT_EQ(reply.located(), c.located) << c.name;
    }
}

TEST(GeocodeCache, KeyIsTheSha1OfTheQueryWithOnlyAToZUpperCased)
{
    // Digests written out independently (Python's hashlib on the Windows-1252 bytes).
    EXPECT_EQ(GeocodeCache::normalized(u("q=via città")), u("Q=VIA CITTà"));
    EXPECT_EQ(GeocodeCache::key(u("q=via roma 10 milano")),
              QStringLiteral("CCFC1BB9898F87C6B0BDA59AD18CDF797D40AADD"));
    EXPECT_EQ(GeocodeCache::key(u("q=VIA ROMA 10 MILANO")),
              GeocodeCache::key(u("q=Via Roma 10 Milano")));
    EXPECT_EQ(GeocodeCache::key(u("q=città")),
              QStringLiteral("368A5F385FF6B8909DB0735B79418327647BC7DC"));
    // à is not upper-cased and has a different Windows-1252 byte from À, so the two keys differ.
    EXPECT_NE(GeocodeCache::key(u("q=città")), GeocodeCache::key(u("q=CITTÀ")));
}

TEST(GeocodeResult, MessageOfTheEditor)
{
    GeocodeResult result;
    result.error = QStringLiteral("Località non identificata");
    // Fixed prefix, two carriage returns, then the error text.
    EXPECT_EQ(result.message(), u("Impossibile calcolare le coordinate per la mappa a causa del "
                                  "seguente errore:\r\rLocalità non identificata"));
}

TEST(MapCoordinates, FoundResultReplacesTheCoordinatesAndKeepsItsQuery)
{
    MapCoordinates map;
    map.load(1, 2);
    // Fields in order: query, found, longitude, latitude, error.
    EXPECT_TRUE(map.apply({u("q=MILANO"), true, 9190347, 45464211, QString()}));
    EXPECT_EQ(map.longitude(), 9190347);
    EXPECT_EQ(map.latitude(), 45464211);
    EXPECT_EQ(map.mapQuery(), u("q=MILANO"));
}

TEST(MapCoordinates, ResultNotFoundLeavesTheCoordinatesButKeepsItsQuery)
{
    MapCoordinates map;
    map.load(1, 2);
    EXPECT_FALSE(map.apply({u("q=TORINO"), false, 0, 0, u("Località non identificata")}));
    EXPECT_EQ(map.longitude(), 1);
    EXPECT_EQ(map.latitude(), 2);
    EXPECT_EQ(map.mapQuery(), u("q=TORINO"));
}

TEST(MapCoordinates, MapPageByTheLastQueryElseByTheCoordinates)
{
    const MapServiceUrl service(QStringLiteral("http://maps.example.invalid"));
    MapCoordinates map;
    map.load(9190347, 45464211);
    // With no query yet, the page is addressed by coordinates, latitude first, at zoom 16.
    EXPECT_EQ(map.mapPageUrl(service).toEncoded(),
              "http://maps.example.invalid/maps?hl=it&f=q&q=45.46421,9.19035&mrt=loc&z=16");

    map.apply({u("q=Via dell'Età & C. #3 FORLÌ"), true, 1, 2, QString()});
    map.clearCoordinates(); // "Mappa" cleared: the query stays
    EXPECT_EQ(map.longitude(), 0);
    const QUrl page = map.mapPageUrl(service);
    EXPECT_TRUE(page.isValid());
    // Ì is written as its Windows-1252 byte %CC, and the URL stays valid although those bytes are
    // not UTF-8.
    EXPECT_EQ(page.toEncoded(), "http://maps.example.invalid/maps?hl=it&f=q&"
                                "q=Via%20dell%27Et%E0%20%26%20C.%20%233%20FORL%CC&mrt=loc");
}

// Regression: a query computed for one listing must not show its page for the next listing
// loaded into the same window.
TEST(MapCoordinates, LoadingAnotherListingForgetsTheMapQuery)
{
    const MapServiceUrl service(QStringLiteral("http://maps.example.invalid"));
    MapCoordinates map;
    map.apply({u("q=Via Roma 10 MILANO"), true, 9190347, 45464211, QString()});
    // load clears the query, so the page falls back to the newly loaded coordinates.
    map.load(7686856, 45070312);
    EXPECT_TRUE(map.mapQuery().isEmpty());
    EXPECT_EQ(map.mapPageUrl(service).toEncoded(),
              "http://maps.example.invalid/maps?hl=it&f=q&q=45.07031,7.68686&mrt=loc&z=16");
}
