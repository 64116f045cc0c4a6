#pragma once

#include "outbound/magazines/MagazineQueue.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace outbound::magazines {

// The texts of a magazine's e-mail.
class MagazineMailText {
public:
    // "Pubblicazione Annunci " + the agency's name.
    static QString subject(const QString &agencyName);

    // The body's lines: the magazine's note and an empty line (when there is a note), then for
    // each queued listing in the queue's order the town when it changes, "NR LOCALI n" when the
    // number of rooms changes (within the same town, the exact number stored), "RIF" and the
    // reference, "PREZZO Euro 150.000" when the price is visible and not 0, the listing's
    // window description and an empty line.
    static QStringList bodyLines(const QString &note, const QList<QueueRow> &rows);
    // The lines joined by CR LF, each ended by one.
    static QString body(const QStringList &lines);

    // The number of rooms as "NR LOCALI" writes it: the shortest decimal text, Italian comma
    // ("2", "2,5").
    static QString rooms(double rooms);
    // "Euro #,##0": «Euro 150.000».
    static QString price(double price);
};

// MagazinePhotoName: a listing's reference as the name of its photo in the e-mail, each
// character other than A to Z and 0 to 9 replaced by "_" («Ab-12» gives «A__12»).
QString magazinePhotoName(const QString &reference);

// The names of the photos of one e-mail: never the same name twice in a message, even for
// two references that give the same MagazinePhotoName («V-12/B» and «V/12-B»): the second
// becomes «V_12_B_2.jpg», the third «V_12_B_3.jpg». Names are compared ignoring letter case,
// as mail programs save them to disk.
class MagazinePhotoNames {
public:
    // `extension` with its dot (".jpg"), or empty.
    QString take(const QString &reference, const QString &extension);

private:
    QSet<QString> m_taken;
};

} // namespace outbound::magazines
