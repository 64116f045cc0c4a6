/*
 * Shows the sends to one request's client beneath a read-only header: a one-line client field and
 * a short request memo. ListSendsOfRequest fills the list first, then reads the header through
 * SendsQuery::requestHeader in its own read-only transaction. clientText and requestText read back
 * whatever the header holds.
 */
#include "outbound/messaging/TFormElencoInviidaRichiesta.h"

#include "desk/common/MainWindowServices.h"
#include "platform/db/Transaction.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace outbound::messaging {

TFormElencoInviidaRichiesta::TFormElencoInviidaRichiesta(QWidget *parent)
    : SendsListForm(QStringLiteral("FormElencoInviidaRichiesta"), SendsQuery::Of::Request, parent)
{
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("PanelTop"));
    auto *layout = new QGridLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Cliente:"), top), 0, 0);
    m_client = new QLineEdit(top);
    m_client->setObjectName(QStringLiteral("EditCliente"));
    m_client->setReadOnly(true);
    layout->addWidget(m_client, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Richiesta:"), top), 1, 0, Qt::AlignTop);
    m_request = new QPlainTextEdit(top);
    m_request->setObjectName(QStringLiteral("MemoRichiesta"));
    m_request->setReadOnly(true);
    // The memo is fixed at 48 pixels, so a longer request summary is reached by scrolling.
    m_request->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_request->setFixedHeight(48);
    layout->addWidget(m_request, 1, 1);
    topLayout()->addWidget(top);
}

void TFormElencoInviidaRichiesta::ListSendsOfRequest(int requestId)
{
    showRecord(requestId);
    platform::db::Transaction transaction(desk::common::mainWindowServices().database(),
                                          platform::db::TransactionMode::ReadOnly);
    const SendsQuery::RequestHeader header = SendsQuery::requestHeader(transaction, requestId);
    // The transaction is committed before the widgets are set, so none stays open while the header
    // is shown.
    transaction.commit();
    m_client->setText(header.client);
    m_request->setPlainText(header.request);
}

// Returns the text set by the last ListSendsOfRequest, or an empty string before the first call.
QString TFormElencoInviidaRichiesta::clientText() const
{
    return m_client->text();
}

QString TFormElencoInviidaRichiesta::requestText() const
{
    return m_request->toPlainText();
}

} // namespace outbound::messaging
