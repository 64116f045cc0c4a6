/*
 * Builds the XML tree that the portal reads for one published listing and formats its values.
 * kFields pairs each element with the listing column that fills it and a Kind, which element()
 * uses to render the value. plainText and portalNumber turn QVariants into text, the latter with a
 * decimal comma and the portal's exponent style. listingDescription adds operazione and the portal
 * id, then one element per field in kFields order, then any photos and videos. Through
 * storedFileName, only file names, not local paths, go into the tree.
 */
#include "outbound/portal/ListingDescription.h"

#include <QRegularExpression>

namespace outbound::portal {

using platform::exchange::PortalXmlElement;

namespace {

enum class Kind {
    Text,    // the text; an integer column's digits; empty for null
    Cdata,   // the text unchanged
    Integer, // the digits; "0" for null
    Number,  // portalNumber()
};

// One child of Annuncio: its element name and the PublishedListing column it is filled from.
struct Field {
    const char *element;
    const char *column;
    Kind kind;
};

// Elements 3 to 46 of "Annuncio", in the portal's order.
constexpr Field kFields[] = {
    {"riferimento", "RIFERIMENTO", Kind::Text},
    {"descrizione", "DESCRIZIONE", Kind::Cdata},
    {"priorita", "PRIORITA", Kind::Text},
    {"indirizzo", "INDIRIZZO", Kind::Cdata},
    {"num_civico", "NUM_CIVICO", Kind::Cdata},
    {"indirizzo_visibile", "INDIRIZZO_VISIBILE", Kind::Text},
    {"id_comune", "ID_COMUNE", Kind::Text},
    {"localita", "LOCALITA", Kind::Cdata},
    {"cap_annuncio", "CAP_ANNUNCIO", Kind::Text},
    {"mappa", "MAPPA", Kind::Text},
    {"ncostruzionesn", "NCOSTRUZIONESN", Kind::Text},
    {"categoria_annuncio", "CATEGORIA_ANNUNCIO", Kind::Text},
    {"nr_camere", "NR_CAMERE", Kind::Integer},
    {"mq", "MQ", Kind::Number},
    {"prezzo", "PREZZO", Kind::Number},
    {"note_prezzo", "NOTE_PREZZO", Kind::Text},
    {"ascensore", "ASCENSORE", Kind::Text},
    {"cucina", "CUCINA", Kind::Text},
    {"nr_locali", "NR_LOCALI", Kind::Number},
    {"note_locali", "NOTE_LOCALI", Kind::Text},
    {"nr_servizi", "NR_SERVIZI", Kind::Number},
    {"id_tipologia_immobile", "ID_TIPOLOGIA_IMMOBILE", Kind::Integer},
    {"id_tipologia_annuncio", "ID_TIPOLOGIA_ANNUNCIO", Kind::Integer},
    {"piano", "PIANO", Kind::Text},
    {"totale_piani", "TOTALE_PIANI", Kind::Integer},
    {"box_auto", "BOX_AUTO", Kind::Text},
    {"mq_box", "MQ_BOX", Kind::Number},
    {"cantina", "CANTINA", Kind::Text},
    {"balcone", "BALCONE", Kind::Text},
    {"terrazzo", "TERRAZZO", Kind::Text},
    {"mansarda", "MANSARDA", Kind::Text},
    {"giardino", "GIARDINO", Kind::Text},
    {"mq_giardino", "MQ_GIARDINO", Kind::Number},
    {"unita_immobiliare", "UNITA_IMMOBILIARE", Kind::Text},
    {"condizioni", "CONDIZIONI", Kind::Text},
    {"disponibilita", "DISPONIBILITA", Kind::Text},
    {"riscaldamento", "RISCALDAMENTO", Kind::Text},
    {"condizionatore", "CONDIZIONATORE", Kind::Text},
    {"spese_cond_mensili", "SPESE_COND_MENSILI", Kind::Number},
    {"descrizione_ted", "DESCRIZIONE_TED", Kind::Cdata},
    {"descrizione_ing", "DESCRIZIONE_ING", Kind::Cdata},
    {"descrizione_fra", "DESCRIZIONE_FRA", Kind::Cdata},
    {"descrizione_spa", "DESCRIZIONE_SPA", Kind::Cdata},
    {"descrizione_breve", "DESCRIZIONE_VETRINA", Kind::Cdata},
};

// A Double goes through portalNumber to get the decimal comma; any other type uses QVariant's own
// text, so the integer 3 gives "3". An invalid or null value gives empty text.
QString plainText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return portalNumber(value);
    return value.toString();
}

// Renders a field's content by Kind. Cdata and Text both take plainText, but Cdata wraps it as
// CDATA. Integer writes "0" for null, so a missing nr_camere reads "0" and not empty.
PortalXmlElement element(const Field &field, const QVariant &value)
{
    const QString name = QString::fromLatin1(field.element);
    switch (field.kind) {
    case Kind::Cdata:
        return PortalXmlElement::cdata(name, plainText(value));
    case Kind::Integer:
        return PortalXmlElement::text(name, value.isValid() && !value.isNull()
                                                ? QString::number(value.toLongLong())
                                                : QStringLiteral("0"));
    case Kind::Number:
        return PortalXmlElement::text(name, portalNumber(value));
    case Kind::Text:
        break;
    }
    return PortalXmlElement::text(name, plainText(value));
}

// A link beginning with "http", in any case, is sent as it is. Anything else is taken as a stored
// path and cut to its file name: "C:\Video\a.mp4" gives "a.mp4".
QString videoLink(const QString &link)
{
    if (link.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        return link;
    return storedFileName(link);
}

} // namespace

QString portalNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // General format with 15 significant digits: 1234.5 gives "1234.5", then "1234,5" below.
    QString text = QString::number(value.toDouble(), 'g', 15);
    // Exponents as the portal has always received them: «1E20», «1,5E-7».
    static const QRegularExpression exponent(QStringLiteral("e([+-])0*(\\d+)$"));
    const QRegularExpressionMatch m = exponent.match(text);
    // Qt writes exponents with a sign and leading zeros. The rewrite keeps the sign only when it
    // is negative and drops the zeros, so "1e+20" becomes "1E20" and "1.5e-07" becomes "1.5E-7",
    // then "1,5E-7".
    if (m.hasMatch()) {
        const QString sign = m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString();
        text = text.left(m.capturedStart()) + QLatin1Char('E') + sign + m.captured(2);
    }
    // The comma goes in after the exponent is rewritten; 'g' output has no thousands separators,
    // so every '.' is the decimal point.
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString storedFileName(const QString &path)
{
    // The later of the two separators wins, so "C:\a/b.jpg" gives "b.jpg". With no separator,
    // lastIndexOf gives -1 and mid(0) returns the whole path.
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

PortalXmlElement listingDescription(ListingOperation operation,
                                    std::optional<qint64> portalListingId,
                                    const PublishedListing &listing)
{
    PortalXmlElement root = PortalXmlElement::parent(QStringLiteral("Annunci"));
    // add returns a reference to the child inside the tree, so later children are appended to it
    // and not to a copy.
    PortalXmlElement &item = root.add(PortalXmlElement::parent(QStringLiteral("Annuncio")));
    item.add(PortalXmlElement::text(QStringLiteral("operazione"), operation == ListingOperation::New
                                                                      ? QStringLiteral("N")
                                                                      : QStringLiteral("M")));
    // With no portal id the element is still written, empty, so every later child keeps its
    // position.
    item.add(
        PortalXmlElement::text(QStringLiteral("id_annuncio_immobile"),
                               portalListingId ? QString::number(*portalListingId) : QString()));
    for (const Field &field : kFields)
        item.add(element(field, listing.columns.value(QString::fromLatin1(field.column))));
    // images and videos are added only when there is at least one. Each image is an empty element
    // whose data lies in its attributes, with the path cut to the file name.
    if (!listing.photos.empty()) {
        PortalXmlElement &images = item.add(PortalXmlElement::parent(QStringLiteral("images")));
        for (const desk::media::PhotoRow &photo : listing.photos) {
            images.add(PortalXmlElement::text(QStringLiteral("image"), QString())
                           .setAttribute(QStringLiteral("path"), storedFileName(photo.path))
                           .setAttribute(QStringLiteral("titolo"), photo.caption)
                           .setAttribute(QStringLiteral("principale"), photo.main)
                           .setAttribute(QStringLiteral("planimetria"), photo.floorPlan));
        }
    }
    if (!listing.videos.empty()) {
        PortalXmlElement &videos = item.add(PortalXmlElement::parent(QStringLiteral("videos")));
        for (const desk::media::VideoRow &video : listing.videos) {
            PortalXmlElement &v = videos.add(PortalXmlElement::parent(QStringLiteral("video")));
            // link_video keeps a web link but cuts a stored path to its file name; ant_video is
            // always a file name.
            v.add(PortalXmlElement::cdata(QStringLiteral("link_video"), videoLink(video.link)));
            v.add(PortalXmlElement::cdata(QStringLiteral("titolo"), video.title));
            v.add(PortalXmlElement::cdata(QStringLiteral("ant_video"),
                                          storedFileName(video.previewPath)));
            v.add(PortalXmlElement::cdata(QStringLiteral("cod_embedded"), video.embeddedCode));
        }
    }
    return root;
}

} // namespace outbound::portal
