# zelk_data: the shared data module with its in-memory tables of listings and requests, the
# listing-request matching done in memory, and the matching statements it is checked against.
set(ZELK_DATA_SOURCES
  ClientText.cpp ClientText.h
  ColumnStore.cpp ColumnStore.h
  DayTime.h
  FillPhases.h
  FillPlan.cpp FillPlan.h
  FillReads.cpp FillReads.h
  FillRunner.cpp FillRunner.h
  HeapTuning.cpp HeapTuning.h
  ListingCriteria.h
  ListingMatchQuery.cpp ListingMatchQuery.h
  ListingTableSource.cpp ListingTableSource.h
  LoadWorkers.cpp LoadWorkers.h
  MatchData.cpp MatchData.h
  MatchDataLoader.cpp MatchDataLoader.h
  MatchIndex.cpp MatchIndex.h
  MatchRules.cpp MatchRules.h
  MatchSql.cpp MatchSql.h
  MatchStatement.cpp MatchStatement.h
  MatchTableSource.cpp MatchTableSource.h
  MemTable.cpp MemTable.h
  MemTableColumn.h
  MemTableProxy.cpp MemTableProxy.h
  MemTableSource.h
  MemTableView.h
  RequestCriteria.h
  RequestSnapshot.cpp RequestSnapshot.h
  RequestMatchQuery.cpp RequestMatchQuery.h
  RequestTableSource.cpp RequestTableSource.h
  RowFilter.h
  SendStatistics.h
  SqlSemantics.cpp SqlSemantics.h
  TableStamp.cpp TableStamp.h
  TextDecoder.cpp TextDecoder.h
  WarmUp.cpp WarmUp.h
  TDataModuleQueryComposte.cpp TDataModuleQueryComposte.h)
list(TRANSFORM ZELK_DATA_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
add_library(zelk_data STATIC ${ZELK_DATA_SOURCES})
target_include_directories(zelk_data PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_data PUBLIC zelk_db zelk_common Qt6::Core Qt6::Gui)
