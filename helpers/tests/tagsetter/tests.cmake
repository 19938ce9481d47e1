# Tagsetter: the run's checks in-process, and the program itself under a
# private X server.
if(TARGET tagsetter_logic)
  lumivane_add_test_folder(helpers_tagsetter_tests ${CMAKE_CURRENT_SOURCE_DIR}/tagsetter
    LIBS tagsetter_logic app_displays platform_displayprofile_testing Qt6::Core)
  if(TARGET helpers_tagsetter_tests)
    target_compile_definitions(helpers_tagsetter_tests PRIVATE LUMIVANE_TAGSETTER="$<TARGET_FILE:Tagsetter>")
    target_include_directories(helpers_tagsetter_tests PRIVATE
      ${CMAKE_CURRENT_SOURCE_DIR}/../../platform/tests/displayprofile)
    add_dependencies(helpers_tagsetter_tests Tagsetter)
  endif()
endif()
