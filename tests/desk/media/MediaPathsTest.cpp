// The media folder of a listing, the resolver for paths stored by the Windows installation
// and the rule that sets "Mantieni Percorso Originale" when a dialog is shown.
#include "desk/media/MediaPaths.h"
#include "desk/media/ListingMediaFolder.h"

#include <gtest/gtest.h>

using desk::media::listingMediaFolder;
using desk::media::MediaPaths;

TEST(ListingMediaFolder, NamesTheSubFolderByTheListingIdInEightDigits)
{
    const struct {
        const char *photoFolder;
        qint64 id;
        const char *expected;
    } cases[] = {
        {"/srv/zelk/Foto", 42, "/srv/zelk/Foto/00000042/"},
        {"/srv/zelk/Foto/", 1234, "/srv/zelk/Foto/00001234/"},
        {"/srv/zelk/Foto", 1, "/srv/zelk/Foto/00000001/"},
        {"/srv/zelk/Foto", 99999999, "/srv/zelk/Foto/99999999/"},
        {"/srv/zelk/Foto", 123456789, "/srv/zelk/Foto/123456789/"},
        {"Foto", 7, "Foto/00000007/"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(listingMediaFolder(QString::fromUtf8(c.photoFolder), c.id),
                  QString::fromUtf8(c.expected))
            << c.photoFolder << " " << c.id;
    }
}

TEST(MediaPaths, ResolvesWindowsPathsUnderTheOldPhotoFolder)
{
    const MediaPaths paths(QStringLiteral("/srv/zelk/Foto"),
                           QStringLiteral("C:\\Programmi\\Zelk\\Foto\\"));
    const struct {
        const char *stored;
        const char *expected;
    } cases[] = {
        {"C:\\Programmi\\Zelk\\Foto\\00000042\\casa.jpg", "/srv/zelk/Foto/00000042/casa.jpg"},
        // Windows ignored letter case: so does the prefix; the rest keeps its spelling.
        {"c:\\PROGRAMMI\\zelk\\foto\\00000042\\Casa.JPG", "/srv/zelk/Foto/00000042/Casa.JPG"},
        {"C:/Programmi/Zelk/Foto/00000042/casa.jpg", "/srv/zelk/Foto/00000042/casa.jpg"},
        // Not under the old folder: unchanged.
        {"C:\\Programmi\\Zelk\\Foto2\\casa.jpg", "C:\\Programmi\\Zelk\\Foto2\\casa.jpg"},
        {"D:\\Immagini\\casa.jpg", "D:\\Immagini\\casa.jpg"},
        {"/home/agenzia/casa.jpg", "/home/agenzia/casa.jpg"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(paths.resolve(QString::fromUtf8(c.stored)), QString::fromUtf8(c.expected))
            << c.stored;
}

TEST(MediaPaths, WithoutALegacyPrefixPathsStayAsStored)
{
    const MediaPaths paths(QStringLiteral("/srv/zelk/Foto"));
    EXPECT_EQ(paths.resolve(QStringLiteral("C:\\Foto\\00000042\\casa.jpg")),
              QStringLiteral("C:\\Foto\\00000042\\casa.jpg"));
    EXPECT_EQ(paths.listingFolder(42), QStringLiteral("/srv/zelk/Foto/00000042/"));
}

TEST(MediaPaths, KeepOriginalPathIsTickedExactlyForFilesOutsideThePhotoFolder)
{
    const MediaPaths paths(QStringLiteral("/srv/zelk/Foto"), QStringLiteral("C:\\Zelk\\Foto"));
    const struct {
        const char *stored;
        bool keeps;
    } cases[] = {
        {"", false}, // a new row: the box stays clear
        {"/srv/zelk/Foto/00000042/casa.jpg", false},
        {"/SRV/Zelk/FOTO/00000042/casa.jpg", false},   // any letter case of the folder
        {"/srv/zelk/Foto/00000007/villa.jpg", false},  // another listing's folder
        {"C:\\Zelk\\Foto\\00000042\\casa.jpg", false}, // a row of the Windows installation
        {"/home/agenzia/Immagini/casa.jpg", true},
        {"/srv/zelk/Fotografie/casa.jpg", true}, // a folder that merely begins the same
        {"D:\\Immagini\\casa.jpg", true},
        {"http://video.example.com/visita", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(paths.keepsOriginalPath(QString::fromUtf8(c.stored)), c.keeps) << c.stored;
}
