/*
 * Checks properCaseName and isRomanNumeral. properCaseName trims both ends, CR/LF included, gives
 * each word a capital followed by lower case, and normalises Italian street abbreviations. Hyphens
 * and apostrophes start new pieces, and words that isRomanNumeral accepts stay all upper case.
 * Case changes cover the letters of Windows-1252, not only a-z.
 */
#include "desk/common/ProperCase.h"

#include <gtest/gtest.h>

using desk::common::isRomanNumeral;
using desk::common::properCaseName;

TEST(ProperCase, NamesAndAddresses)
{
    // Inner runs of spaces are kept. "xx", "ii" and "xxiii" come out upper case because they read
    // as Roman, while "vivi" does not. A trailing apostrophe, dot or hyphen is dropped, as in
    // "dell'" and "s.p.a.", and a double hyphen collapses to one.
    const struct {
        const char16_t *text;
        const char16_t *expected;
    } cases[] = {
        {u"", u""},
        {u"  MARIO   ROSSI  ", u"Mario   Rossi"},
        {u"via  roma", u"Via  Roma"},
        {u"P.ZZ DUOMO", u"P.zza Duomo"},
        {u"p.zaz garibaldi", u"P.zza Garibaldi"},
        {u"via.le xx settembre", u"V.le XX Settembre"},
        {u"v.le europa", u"V.le Europa"},
        {u"p.zza del popolo", u"P.zza Del Popolo"},
        {u"C.SO VITTORIO EMANUELE II", u"C.so Vittorio Emanuele II"},
        {u"f.lli bianchi", u"F.lli Bianchi"},
        {u"l.go s.ta chiara", u"L.go S.ta Chiara"},
        {u"vivi", u"Vivi"},
        {u"papa giovanni xxiii", u"Papa Giovanni XXIII"},
        {u"pio ix", u"Pio IX"},
        {u"dell'arco", u"Dell'Arco"},
        {u"dell'", u"Dell"},
        {u"rossi-bianchi", u"Rossi-Bianchi"},
        {u"ROSSI--BIANCHI-", u"Rossi-Bianchi"},
        {u"s.p.a.", u"S.P.A"},
        {u"xiv", u"XIV"},
        // Each pass lower-cases what follows the first letter of a piece, so the capital
        // after the apostrophe does not survive the pass at "-".
        {u"d'annunzio-verdi", u"D'annunzio-Verdi"},
        {u" mario rossi\r\n", u"Mario Rossi"},
        {u"123 bis", u"123 Bis"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // Printing the input shows which of the many cases failed.
        EXPECT_EQ(properCaseName(text), QString::fromUtf16(c.expected)) << text.toStdString();
    }
}

// Regression: only a-z changed case, so «CITTÀ» came out as «CittÀ».
TEST(ProperCase, AccentedLettersOfWindows1252ChangeCaseToo)
{
    // Only letters with both cases in Windows-1252 change, so ÿ becomes Ÿ. ß has no capital there
    // and Greek is outside the code page, so both stay as they are.
    const struct {
        const char16_t *text;
        const char16_t *expected;
    } cases[] = {
        {u"CITTÀ", u"Città"},
        {u"perché", u"Perché"},
        {u"élite", u"Élite"},
        {u"ÈRBA ÙMIDA", u"Èrba Ùmida"},
        {u"VIA DELL'ÒPERA", u"Via Dell'Òpera"},
        {u"šŒŽÿ", u"Šœžÿ"},
        {u"ÿ", u"Ÿ"},
        {u"STRAßE", u"Straße"}, // ß has no upper case in Windows-1252
        {u"ΑΘΗΝΑ", u"ΑΘΗΝΑ"},   // letters outside Windows-1252 stay as they are
        {u"×÷", u"×÷"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(properCaseName(text), QString::fromUtf16(c.expected)) << text.toStdString();
    }
}

TEST(ProperCase, RomanNumerals)
{
    // The empty word and mixed case such as "ViX" count as Roman. "vivi" is refused but "vivii" is
    // accepted, and "mcm" and the accented "ì" are refused.
    const struct {
        const char16_t *word;
        bool roman;
    } cases[] = {
        {u"", true},     {u"i", true},    {u"XIV", true},   {u"xiv", true},   {u"XXIII", true},
        {u"vii", true},  {u"ViX", true},  {u"vivi", false}, {u"VIVI", false}, {u"vivii", true},
        {u"mcm", false}, {u"via", false}, {u"ì", false},
    };
    for (const auto &c : cases) {
        const QString word = QString::fromUtf16(c.word);
        EXPECT_EQ(isRomanNumeral(word), c.roman) << word.toStdString();
    }
}
