# zelk_dialogs: the prompter through which every message box and question goes, the message
# box with free button captions, the password prompt, the progress window and the network wait
# window, with the look and placement shared by the program's windows.
add_library(zelk_dialogs STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ListItems.cpp ${CMAKE_CURRENT_LIST_DIR}/ListItems.h
  ${CMAKE_CURRENT_LIST_DIR}/Progress.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgressScope.h
  ${CMAKE_CURRENT_LIST_DIR}/Prompter.cpp ${CMAKE_CURRENT_LIST_DIR}/Prompter.h
  ${CMAKE_CURRENT_LIST_DIR}/QtPrompter.cpp ${CMAKE_CURRENT_LIST_DIR}/QtPrompter.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormAttesa.cpp ${CMAKE_CURRENT_LIST_DIR}/TFormAttesa.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormMessage.cpp ${CMAKE_CURRENT_LIST_DIR}/TFormMessage.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormPassword.cpp ${CMAKE_CURRENT_LIST_DIR}/TFormPassword.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormTransazioneRemota.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TFormTransazioneRemota.h
  ${CMAKE_CURRENT_LIST_DIR}/WaitingGradient.cpp ${CMAKE_CURRENT_LIST_DIR}/WaitingGradient.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowLook.cpp ${CMAKE_CURRENT_LIST_DIR}/WindowLook.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowPlacement.cpp ${CMAKE_CURRENT_LIST_DIR}/WindowPlacement.h)
target_include_directories(zelk_dialogs PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zelk_dialogs PUBLIC Qt6::Widgets)

# The main window's services for the forms of every layer, the child-window base, the form
# storage and the exception boundary.
target_sources(zelk_dialogs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChildForm.cpp ${CMAKE_CURRENT_LIST_DIR}/ChildForm.h
  ${CMAKE_CURRENT_LIST_DIR}/ExceptionBoundary.cpp ${CMAKE_CURRENT_LIST_DIR}/ExceptionBoundary.h
  ${CMAKE_CURRENT_LIST_DIR}/FormStorage.cpp ${CMAKE_CURRENT_LIST_DIR}/FormStorage.h
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowServices.cpp ${CMAKE_CURRENT_LIST_DIR}/MainWindowServices.h
  ${CMAKE_CURRENT_LIST_DIR}/OpenChildForm.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowCommands.h)
target_link_libraries(zelk_dialogs PUBLIC zelk_text zelk_exchange)

# What more than one kind of record uses: the registries of the forms that follow client,
# listing and request saves, the listings dragged or handed over to the magazine-sending form,
# the grids' column chooser, the upper-case entry of the capitals columns and the decimal mark
# of the number edits.
target_sources(zelk_dialogs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ClientSaveReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/ClientSaveReceivers.cpp ${CMAKE_CURRENT_LIST_DIR}/ClientSaveReceivers.h
  ${CMAKE_CURRENT_LIST_DIR}/ColumnChooserDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/ColumnChooserDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/DecimalMarkKeys.cpp ${CMAKE_CURRENT_LIST_DIR}/DecimalMarkKeys.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingDragText.cpp ${CMAKE_CURRENT_LIST_DIR}/ListingDragText.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingSaveReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingSaveReceivers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListingSaveReceivers.h
  ${CMAKE_CURRENT_LIST_DIR}/MagazineHandOver.cpp ${CMAKE_CURRENT_LIST_DIR}/MagazineHandOver.h
  ${CMAKE_CURRENT_LIST_DIR}/RequestSaveReceiver.h
  ${CMAKE_CURRENT_LIST_DIR}/RequestSaveReceivers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RequestSaveReceivers.h
  ${CMAKE_CURRENT_LIST_DIR}/SaveBeforeClose.cpp ${CMAKE_CURRENT_LIST_DIR}/SaveBeforeClose.h
  ${CMAKE_CURRENT_LIST_DIR}/SaveReceiverRegistry.h
  ${CMAKE_CURRENT_LIST_DIR}/UpperCaseValidator.cpp ${CMAKE_CURRENT_LIST_DIR}/UpperCaseValidator.h)

# Saves of several seats on one row: the check an editor makes before it overwrites a row
# another seat may have changed since it was loaded.
target_sources(zelk_dialogs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SaveConflictGuard.cpp ${CMAKE_CURRENT_LIST_DIR}/SaveConflictGuard.h)
target_link_libraries(zelk_dialogs PUBLIC zelk_db)
