# Tidewatch: its chains in this process on the fake clock and the program
# itself with stub programs beside it. Dates are computed in Berlin.
helpers_add_tests(helpers_tidewatch_tests tidewatch tidewatch_logic)
if(TARGET helpers_tidewatch_tests)
  target_include_directories(helpers_tidewatch_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tidewatch)
  target_compile_definitions(helpers_tidewatch_tests PRIVATE LUMIVANE_TIDEWATCH="$<TARGET_FILE:Tidewatch>")
  add_dependencies(helpers_tidewatch_tests Tidewatch)
  lumivane_test_environment(helpers_tidewatch_tests QT_QPA_PLATFORM=offscreen TZ=Europe/Berlin)
endif()
