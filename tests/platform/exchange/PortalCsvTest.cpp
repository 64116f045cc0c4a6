#include "platform/exchange/PortalCsv.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using platform::exchange::PortalCsv;
using platform::exchange::PortalFileError;

TEST(PortalCsv, HeaderNamesMatchWithoutCaseInAnyOrder)
{
    const PortalCsv csv = PortalCsv::parse("riferimento,Id_Annuncio_Immobile,EXTRA\r\n"
                                           "V-1,1234,x\r\n");
    ASSERT_EQ(csv.size(), 1);
    EXPECT_EQ(csv.record(0).integer(QStringLiteral("ID_ANNUNCIO_IMMOBILE")), 1234);
    EXPECT_EQ(csv.record(0).text(QStringLiteral("RIFERIMENTO")), QStringLiteral("V-1"));
    EXPECT_TRUE(csv.record(0).isNull(QStringLiteral("NFOTO"))) << "a missing column is null";
    EXPECT_TRUE(csv.hasColumn(QStringLiteral("Extra")));
}

TEST(PortalCsv, FieldsFollowThePortalsQuotingAndEscapes)
{
    const struct {
        QByteArray field;
        bool null;
        QString text;
    } cases[] = {
        {"", true, QString()},
        {"\"\"", false, QString()},
        {"abc", false, QStringLiteral("abc")},
        {"\"a,b\"", false, QStringLiteral("a,b")},
        {"\"say \"\"hi\"\"\"", false, QStringLiteral("say \"hi\"")},
        {"100%%", false, QStringLiteral("100%")},
        {"riga1%criga2%nfine", false, QStringLiteral("riga1\rriga2\nfine")},
        {"a%0b", false, QString::fromUtf16(u"a\0b", 3)},
        {"50%x", false, QStringLiteral("50%x")},
        {"citt\xe0 \x80", false, QStringLiteral("città €")},
        {" spazi ", false, QStringLiteral(" spazi ")},
        {"\"aperto", false, QStringLiteral("aperto,fine")}, // an open quote runs to the end
    };
    for (const auto &c : cases) {
        const PortalCsv csv = PortalCsv::parse("A,B\n" + c.field + ",fine\n");
        ASSERT_EQ(csv.size(), 1) << c.field.constData();
        EXPECT_EQ(csv.record(0).isNull(QStringLiteral("A")), c.null) << c.field.constData();
        EXPECT_EQ(csv.record(0).text(QStringLiteral("A")), c.text) << c.field.constData();
        if (!c.field.startsWith("\"aperto")) {
            EXPECT_EQ(csv.record(0).text(QStringLiteral("B")), QStringLiteral("fine"));
        }
    }
}

TEST(PortalCsv, LinesEndWithCrLfOrBothAndEmptyLinesAreSkipped)
{
    const PortalCsv csv = PortalCsv::parse("N\r1\n2\r\n\r\n3\r\r4");
    ASSERT_EQ(csv.size(), 4);
    int expected = 1;
    for (const auto &r : csv.records())
        EXPECT_EQ(r.integer(QStringLiteral("N")), expected++);
    EXPECT_EQ(csv.record(2).line(), 5) << "line numbers count the empty lines";
}

TEST(PortalCsv, NumbersAndDatesIgnoreTheMachinesLocale)
{
    const PortalCsv csv = PortalCsv::parse(
        "P,I,D\n"
        "1500.5,12,25/03/2009 17:45:00\n"
        "\"1,5\",3+,25/03/2009\n"
        "abc,12.0,2009-03-25\n"
        ",,31/02/2009 10:00:00\n");
    ASSERT_EQ(csv.size(), 4);
    EXPECT_EQ(csv.record(0).number(QStringLiteral("P")), 1500.5);
    EXPECT_EQ(csv.record(0).integer(QStringLiteral("I")), 12);
    EXPECT_EQ(csv.record(0).dateTime(QStringLiteral("D")),
              QDateTime(QDate(2009, 3, 25), QTime(17, 45)));
    EXPECT_EQ(csv.record(1).number(QStringLiteral("P")), std::nullopt);
    EXPECT_EQ(csv.record(1).integer(QStringLiteral("I")), std::nullopt);
    EXPECT_EQ(csv.record(1).integerOr(QStringLiteral("I"), 0), 0);
    EXPECT_EQ(csv.record(1).dateTime(QStringLiteral("D")),
              QDateTime(QDate(2009, 3, 25), QTime(0, 0)));
    EXPECT_EQ(csv.record(2).number(QStringLiteral("P")), std::nullopt);
    EXPECT_EQ(csv.record(2).integer(QStringLiteral("I")), 12);
    EXPECT_FALSE(csv.record(2).dateTime(QStringLiteral("D")).isValid());
    EXPECT_EQ(csv.record(3).number(QStringLiteral("P")), std::nullopt);
    EXPECT_FALSE(csv.record(3).dateTime(QStringLiteral("D")).isValid());
}

TEST(PortalCsv, TextsAreCutToTheWidthAsked)
{
    const PortalCsv csv = PortalCsv::parse("DESCR\n" + QByteArray(200, 'x') + "\n");
    EXPECT_EQ(csv.record(0).text(QStringLiteral("DESCR"), 128).size(), 128);
    EXPECT_EQ(csv.record(0).text(QStringLiteral("DESCR")).size(), 200);
}

TEST(PortalCsv, RequiredValuesAreCheckedBeforeUse)
{
    const PortalCsv good = PortalCsv::parse("ID,RIF\n1,a\n2,\"\"\n");
    EXPECT_NO_THROW(good.require({QStringLiteral("ID")}, {QStringLiteral("RIF")}));
    const PortalCsv bad = PortalCsv::parse("ID,RIF\n1,a\nx,b\n");
    try {
        bad.require({QStringLiteral("ID")});
        FAIL() << "not refused";
    } catch (const PortalFileError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("riga 3"))) << qPrintable(error.message());
    }
    EXPECT_THROW(PortalCsv::parse("ID,RIF\n1,\n").require({}, {QStringLiteral("RIF")}),
                 PortalFileError);
    EXPECT_THROW(PortalCsv::parse("\r\n\r\n"), PortalFileError);
}

TEST(PortalCsv, SortingKeepsTheFileOrderAmongEqualKeys)
{
    PortalCsv csv = PortalCsv::parse("K,V\n3,a\n1,b\n3,c\n,d\n1,e\n");
    csv.sortByInteger(QStringLiteral("K"));
    QString order;
    for (const auto &r : csv.records())
        order += r.text(QStringLiteral("V"));
    EXPECT_EQ(order, QStringLiteral("dbeac"));
}

TEST(PortalCsv, AFileOverTheCapIsRefusedUnread)
{
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("big.csv"));
    tests::writeFile(path, "A\n" + QByteArray(5000, '1') + "\n");
    EXPECT_THROW(PortalCsv::read(path, 4096), PortalFileError);
    EXPECT_EQ(PortalCsv::read(path, 8192).size(), 1);
    EXPECT_THROW(PortalCsv::read(dir.file(QStringLiteral("missing.csv")), 8192), PortalFileError);
}
