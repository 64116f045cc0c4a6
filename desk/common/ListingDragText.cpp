#include "desk/common/ListingDragText.h"

#include <QLocale>
#include <QStringList>

namespace desk::common {

namespace {

// The rooms as the listing search writes them: digits with the Italian decimal comma (or a
// point), or nothing.
bool isRoomsText(const QString &text)
{
    if (text.isEmpty())
        return true;
    bool ok = false;
    QLocale(QLocale::Italian, QLocale::Italy).toDouble(text, &ok);
    if (!ok)
        text.toDouble(&ok);
    return ok;
}

int wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

ListingDragText ListingDragText::parse(const QString &text)
{
    ListingDragText drag;
    QStringList fields = text.split(QLatin1Char('|'));
    // A drag source may end the text with a line break.
    if (fields.size() > 1)
        fields.last() = fields.last().trimmed();
    bool ok = false;
    const int id = fields.first().trimmed().toInt(&ok);
    drag.listingId = ok && id > 0 ? id : 0;
    if (fields.size() < 2)
        return drag;
    drag.photo = fields.last() == u"S" ? QStringLiteral("S") : QStringLiteral("N");
    const QStringList middle = fields.mid(1, fields.size() - 2);
    if (middle.isEmpty())
        return drag;
    // The reference takes at least the first middle field and the town at least the last;
    // the rooms are the last field before the town that reads as a number (a reference such
    // as «AB|12» holds digits more likely than a town name does), else the second field.
    int roomsAt = 1;
    for (int i = int(middle.size()) - 2; i >= 1; --i) {
        if (isRoomsText(middle.at(i).trimmed())) {
            roomsAt = i;
            break;
        }
    }
    drag.reference = middle.mid(0, roomsAt).join(QLatin1Char('|'));
    if (roomsAt < middle.size()) {
        drag.rooms = wholeNumber(middle.at(roomsAt));
        drag.town = middle.mid(roomsAt + 1).join(QLatin1Char('|'));
    }
    return drag;
}

QString ListingDragText::compose(const QString &listingId, const QString &reference,
                                 const QString &rooms, const QString &town, const QString &photo)
{
    return QStringList{listingId, reference, rooms, town, photo}.join(QLatin1Char('|'));
}

} // namespace desk::common
