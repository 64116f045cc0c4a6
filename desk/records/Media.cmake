# Listing photos and videos: the media folder layout, the page "Foto e Video" of the listing
# editor, the photo and video dialogs and the photo preview.
target_sources(zelk_records PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ListingMediaFolder.cpp ${CMAKE_CURRENT_LIST_DIR}/ListingMediaFolder.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingMediaPage.cpp ${CMAKE_CURRENT_LIST_DIR}/ListingMediaPage.h
  ${CMAKE_CURRENT_LIST_DIR}/ListingMediaStore.cpp ${CMAKE_CURRENT_LIST_DIR}/ListingMediaStore.h
  ${CMAKE_CURRENT_LIST_DIR}/MediaFieldCheck.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaFieldCheck.h
  ${CMAKE_CURRENT_LIST_DIR}/MediaFileCopy.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaFileCopy.h
  ${CMAKE_CURRENT_LIST_DIR}/MediaFileDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaFileDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/MediaNavigator.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaNavigator.h
  ${CMAKE_CURRENT_LIST_DIR}/MediaPaths.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaPaths.h
  ${CMAKE_CURRENT_LIST_DIR}/MediaPreview.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaPreview.h
  ${CMAKE_CURRENT_LIST_DIR}/MediaShellOpen.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaShellOpen.h
  ${CMAKE_CURRENT_LIST_DIR}/MediaSizeText.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaSizeText.h
  ${CMAKE_CURRENT_LIST_DIR}/PhotoColours.cpp ${CMAKE_CURRENT_LIST_DIR}/PhotoColours.h
  ${CMAKE_CURRENT_LIST_DIR}/PhotoFileInfo.cpp ${CMAKE_CURRENT_LIST_DIR}/PhotoFileInfo.h
  ${CMAKE_CURRENT_LIST_DIR}/PhotoRow.h
  ${CMAKE_CURRENT_LIST_DIR}/PhotoTableModel.cpp ${CMAKE_CURRENT_LIST_DIR}/PhotoTableModel.h
  ${CMAKE_CURRENT_LIST_DIR}/PhotoThumbModel.cpp ${CMAKE_CURRENT_LIST_DIR}/PhotoThumbModel.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormAnteprimaFoto.cpp ${CMAKE_CURRENT_LIST_DIR}/TFormAnteprimaFoto.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormInsVarFoto.cpp ${CMAKE_CURRENT_LIST_DIR}/TFormInsVarFoto.h
  ${CMAKE_CURRENT_LIST_DIR}/TFormInsVarVideo.cpp ${CMAKE_CURRENT_LIST_DIR}/TFormInsVarVideo.h
  ${CMAKE_CURRENT_LIST_DIR}/VideoRow.h
  ${CMAKE_CURRENT_LIST_DIR}/VideoTableModel.cpp ${CMAKE_CURRENT_LIST_DIR}/VideoTableModel.h)
target_link_libraries(zelk_records PUBLIC Qt6::Concurrent)
