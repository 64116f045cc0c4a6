// The portal's replies to "ImportaFoto", "ImportaVideo" and "LoginAgenzia": every field is
// the reply's own piece between separators (a missing one empty), every number the piece
// read as a whole number or 0; a reply written from values reads back as those values.
#include "FuzzCheck.h"

#include "platform/exchange/AgencyLogin.h"
#include "platform/exchange/PortalMediaReply.h"
#include "platform/text/Cp1252.h"

#include <QStringList>

using namespace platform::exchange;

namespace {

// The section sign separates the pieces of photo and video replies; login replies use '|' instead.
const QChar kSection(u'\u00A7');

QString piece(const QStringList &pieces, int n)
{
    // Pieces count from 1; one past the list gives an empty QString. For example, piece 3 of a
    // two-piece split is empty.
    return n <= pieces.size() ? pieces[n - 1] : QString();
}

qint64 number(const QString &text)
{
    bool ok = false;
    // Trimming lets " 7 " read as 7; any piece that is not a whole number, an empty one included,
    // gives 0.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const quint64 bytes = in.u64();
    const quint32 height = in.u32();
    const QString reply = platform::text::decodeCp1252(in.rest());

    // A reply with no section sign splits into one piece, which is then the server file, while
    // every other field is empty.
    const QStringList p = reply.split(kSection);
    const PortalPhotoReply photo = PortalPhotoReply::parse(reply);
    FUZZ_CHECK(photo.serverFile == piece(p, 1) && photo.caption == piece(p, 2));
    FUZZ_CHECK(photo.bytes == number(piece(p, 3)) && photo.height == number(piece(p, 4)) &&
               photo.width == number(piece(p, 5)));
    FUZZ_CHECK(photo.sent == piece(p, 6) && photo.floorPlan == piece(p, 7) &&
               photo.main == piece(p, 8));
    const PortalVideoReply video = PortalVideoReply::parse(reply);
    FUZZ_CHECK(video.serverFile == piece(p, 1) && video.title == piece(p, 2) &&
               video.link == piece(p, 3) && video.embeddedCode == piece(p, 4) &&
               video.sent == piece(p, 5));
    const QStringList bars = reply.split(QLatin1Char('|'));
    const AgencyLogin login = AgencyLogin::parse(reply);
    FUZZ_CHECK(login.agencyId == number(piece(bars, 1)) && login.importFlag == piece(bars, 2) &&
               login.agencyName == piece(bars, 3));
    FUZZ_CHECK(login.maximumListings == number(piece(bars, 4)));

    // Written by the server from values, read back as those values.
    QStringList texts = p;
    for (QString &text : texts)
        text.remove(QLatin1Char('|'));
    // Pieces split on the section sign hold none, so padding or cutting to eight makes the join
    // below give exactly eight pieces.
    texts.resize(8);
    // The top 63 bits with a sign taken from the lowest bit: 11 gives -5 and 10 gives 5, so the
    // value always fits in qint64.
    const qint64 kb = qint64(bytes >> 1) * ((bytes & 1) ? -1 : 1);
    // The width is written with blanks around it to show that numbers are read trimmed.
    const QString written = QStringList{texts[0],
                                        texts[1],
                                        QString::number(kb),
                                        QString::number(height),
                                        QStringLiteral(" 7 "),
                                        texts[5],
                                        texts[6],
                                        texts[7]}
                                .join(kSection);
    const PortalPhotoReply reread = PortalPhotoReply::parse(written);
    FUZZ_CHECK(reread.serverFile == texts[0] && reread.caption == texts[1]);
    FUZZ_CHECK(reread.bytes == kb && reread.height == qint64(height) && reread.width == 7);
    FUZZ_CHECK(reread.sent == texts[5] && reread.floorPlan == texts[6] && reread.main == texts[7]);
    return 0;
}
