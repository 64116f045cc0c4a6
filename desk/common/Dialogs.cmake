# zelk_dialogs: the forms' and the records' parts and the letterhead at once, for the folders
# that have not yet narrowed their links to the parts they use; new code links the parts.
add_library(zelk_dialogs INTERFACE)
target_link_libraries(zelk_dialogs INTERFACE zelk_child_form zelk_windows zelk_boundary
  zelk_form_storage zelk_prompter zelk_save_guard zelk_save_receivers zelk_drag_text
  zelk_letterhead zelk_common zelk_text zelk_exchange zelk_export zelk_report zelk_db)
