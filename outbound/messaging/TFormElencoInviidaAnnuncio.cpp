/*
 * Shows the sends about one listing beneath a panel of that listing's fields. The constructor adds
 * the panel to the base form's top layout. ListSendsOfListing reads the listing in a read-only
 * transaction, formats its fields Italian style and fills the panel. Only after that does it hand
 * the id to showRecord for the list itself.
 */
#include "outbound/messaging/TFormElencoInviidaAnnuncio.h"

#include "outbound/messaging/ListingFieldsPanel.h"

#include "desk/common/MainWindowServices.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace outbound::messaging {

TFormElencoInviidaAnnuncio::TFormElencoInviidaAnnuncio(QWidget *parent)
    : SendsListForm(QStringLiteral("FormElencoInviidaAnnuncio"), SendsQuery::Of::Listing, parent)
{
    m_fields = new ListingFieldsPanel(this);
    topLayout()->addWidget(m_fields);
}

void TFormElencoInviidaAnnuncio::ListSendsOfListing(int listingId)
{
    platform::db::Transaction transaction(desk::common::mainWindowServices().database(),
                                          platform::db::TransactionMode::ReadOnly);
    // The joins are inner joins, so a listing whose town or either type is missing gives no row.
    platform::db::Query q(
        transaction,
        QStringLiteral("select AI.riferimento, CO.NOME COMUNE, TI.descrizione TIPOLOGIA_IMMOBILE, "
                       "TA.descrizione TIPOLOGIA_ANNUNCIO, AI.localita, AI.prezzo, AI.mq, "
                       "AI.nr_locali, AI.nr_servizi, AI.nr_camere from annunci_immobili AI "
                       "join comuni CO on CO.id_comune=AI.id_comune "
                       "join tipologie_annunci TA on "
                       "TA.id_tipologia_annuncio=AI.id_tipologia_annuncio "
                       "join tipologie_immobili TI on "
                       "TI.id_tipologia_immobile=AI.id_tipologia_immobile "
                       "where AI.ID_ANNUNCIO_IMMOBILE=:ID"));
    q.bindInt(QStringLiteral("ID"), listingId);
    q.execute();
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    QStringList values;
    // With no row, values stays empty and the panel receives an empty list.
    if (q.next()) {
        // The values follow the order of the panel's fields. Numbers use the decimal comma, so an
        // area of 85.5 shows as "85,5". NR_CAMERE is read as a whole number.
        values << q.asText("RIFERIMENTO") << q.asText("COMUNE") << q.asText("TIPOLOGIA_IMMOBILE")
               << q.asText("TIPOLOGIA_ANNUNCIO") << q.asText("LOCALITA")
               << italian.toCurrencyString(q.asDouble("PREZZO"), QStringLiteral("€"))
               << italian.toString(q.asDouble("MQ"), 'g', 10)
               << italian.toString(q.asDouble("NR_LOCALI"), 'g', 10)
               << italian.toString(q.asDouble("NR_SERVIZI"), 'g', 10)
               << QString::number(q.asInt("NR_CAMERE"));
    }
    q.close();
    transaction.commit();
    m_fields->setValues(values);
    showRecord(listingId);
}

} // namespace outbound::messaging
