# Clients (editor, duplicate rules, similar-clients picker, the hand-over after a save) and the
# town and zone picker.
target_sources(zelk_records PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ClientChecks.cpp ${CMAKE_CURRENT_LIST_DIR}/ClientChecks.h
  ${CMAKE_CURRENT_LIST_DIR}/ClientRecord.cpp ${CMAKE_CURRENT_LIST_DIR}/ClientRecord.h
  ${CMAKE_CURRENT_LIST_DIR}/ClientSaveReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/ClientSaveReceivers.cpp ${CMAKE_CURRENT_LIST_DIR}/ClientSaveReceivers.h
  ${CMAKE_CURRENT_LIST_DIR}/ClientStore.cpp ${CMAKE_CURRENT_LIST_DIR}/ClientStore.h
  ${CMAKE_CURRENT_LIST_DIR}/ColumnChooserDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/ColumnChooserDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/DuplicateChecker.cpp ${CMAKE_CURRENT_LIST_DIR}/DuplicateChecker.h
  ${CMAKE_CURRENT_LIST_DIR}/SimilarClientFilter.cpp ${CMAKE_CURRENT_LIST_DIR}/SimilarClientFilter.h
  ${CMAKE_CURRENT_LIST_DIR}/SimilarClientReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/SimilarClientsModel.cpp ${CMAKE_CURRENT_LIST_DIR}/SimilarClientsModel.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormInsVarClienti.cpp ${CMAKE_CURRENT_LIST_DIR}/TFormInsVarClienti.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormMostraClientiSimili.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TFormMostraClientiSimili.h
  ${CMAKE_CURRENT_LIST_DIR}/UpperCaseValidator.cpp ${CMAKE_CURRENT_LIST_DIR}/UpperCaseValidator.h
  # the town and zone picker
  ${CMAKE_CURRENT_LIST_DIR}/ListingTownReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/PlaceItem.h
  ${CMAKE_CURRENT_LIST_DIR}/PlaceStore.cpp ${CMAKE_CURRENT_LIST_DIR}/PlaceStore.h
  ${CMAKE_CURRENT_LIST_DIR}/RequestTownReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormInserimentoComune.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TFormInserimentoComune.h
  ${CMAKE_CURRENT_LIST_DIR}/TownList.cpp ${CMAKE_CURRENT_LIST_DIR}/TownList.h
  ${CMAKE_CURRENT_LIST_DIR}/TownPickerMemory.cpp ${CMAKE_CURRENT_LIST_DIR}/TownPickerMemory.h
  ${CMAKE_CURRENT_LIST_DIR}/TownPickerState.cpp ${CMAKE_CURRENT_LIST_DIR}/TownPickerState.h)
