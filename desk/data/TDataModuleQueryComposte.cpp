#include "desk/data/TDataModuleQueryComposte.h"

#include "desk/data/ListingTableSource.h"
#include "desk/data/MatchData.h"
#include "desk/data/MemTable.h"
#include "desk/data/RequestTableSource.h"
#include "desk/data/WarmUp.h"

#include "desk/common/Progress.h"

namespace desk::data {

TDataModuleQueryComposte::TDataModuleQueryComposte(platform::db::Database &database,
                                                   ProgressWindowFactory progressWindow,
                                                   QObject *parent)
    : QObject(parent), m_database(database), m_matchData(std::make_unique<MatchData>()),
      m_listingSource(std::make_unique<ListingTableSource>(database, m_matchData.get())),
      m_requestSource(std::make_unique<RequestTableSource>(database, m_matchData.get())),
      m_progressWindow(progressWindow)
{
    setObjectName(QStringLiteral("DataModuleQueryComposte"));
    m_annunci = new MemTable(*m_listingSource, progressWindow, this);
    m_annunci->setObjectName(QStringLiteral("MemTableAnnunci"));
    m_richieste = new MemTable(*m_requestSource, progressWindow, this);
    m_richieste->setObjectName(QStringLiteral("MemTableRichieste"));
    // The module is made as the program starts: the first fills' tables are read while the
    // main window opens, not when the first search is opened.
    if (database.isOpen())
        WarmUp::start(*m_matchData, database);
}

TDataModuleQueryComposte::~TDataModuleQueryComposte()
{
    // The tables go before the sources they read from.
    delete m_annunci;
    delete m_richieste;
}

LoadWorkers &TDataModuleQueryComposte::readers() const
{
    return m_matchData->workers;
}

MemTable *TDataModuleQueryComposte::newListingTable(QObject *owner)
{
    return newTable(*m_listingSource, m_annunci->objectName(), m_ownListingTables, owner);
}

MemTable *TDataModuleQueryComposte::newRequestTable(QObject *owner)
{
    return newTable(*m_requestSource, m_richieste->objectName(), m_ownRequestTables, owner);
}

MemTable *TDataModuleQueryComposte::newTable(MemTableSource &source, const QString &name,
                                             QList<QPointer<MemTable>> &tables, QObject *owner)
{
    tables.removeAll(nullptr);
    auto *table = new MemTable(source, m_progressWindow, owner);
    table->setObjectName(name);
    tables.append(table);
    return table;
}

void TDataModuleQueryComposte::refreshRowIn(const QList<QPointer<MemTable>> &tables, int id)
{
    // Only open ones: a closed table is recomputed whole when it opens, and the module's own
    // table already told the source of a save while it is closed.
    for (const QPointer<MemTable> &table : tables) {
        if (table && table->isOpen())
            table->refreshRow(id);
    }
}

void TDataModuleQueryComposte::RefreshListingRow(int listingId)
{
    m_annunci->refreshRow(listingId);
    refreshRowIn(m_ownListingTables, listingId);
}

void TDataModuleQueryComposte::RefreshRequestRow(int requestId)
{
    m_richieste->refreshRow(requestId);
    refreshRowIn(m_ownRequestTables, requestId);
}

} // namespace desk::data
