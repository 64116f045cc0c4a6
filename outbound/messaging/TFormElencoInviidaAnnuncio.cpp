#include "outbound/messaging/TFormElencoInviidaAnnuncio.h"

#include "desk/common/MainWindowServices.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace outbound::messaging {

namespace {
const char *const kLabels[] = {
    "Riferimento", "Comune", "Tipologia Immobile", "Tipologia Annuncio", "Località",
    "Prezzo",      "MQ",     "N° Locali",          "N° Servizi",         "N° Camere"};
} // namespace

TFormElencoInviidaAnnuncio::TFormElencoInviidaAnnuncio(QWidget *parent)
    : SendsListForm(QStringLiteral("FormElencoInviidaAnnuncio"), SendsQuery::Of::Listing, parent)
{
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("PanelTop"));
    auto *layout = new QGridLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (const char *label : kLabels) {
        auto *edit = new QLineEdit(top);
        edit->setReadOnly(true);
        layout->addWidget(new QLabel(QString::fromUtf8(label), top), index / 5, (index % 5) * 2);
        layout->addWidget(edit, index / 5, (index % 5) * 2 + 1);
        m_fields << edit;
        ++index;
    }
    topLayout()->addWidget(top);
}

void TFormElencoInviidaAnnuncio::ListSendsOfListing(int listingId)
{
    platform::db::Transaction transaction(desk::common::mainWindowServices().database(),
                                          platform::db::TransactionMode::ReadOnly);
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
    if (q.next()) {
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
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(values.value(i));
    showRecord(listingId);
}

} // namespace outbound::messaging
