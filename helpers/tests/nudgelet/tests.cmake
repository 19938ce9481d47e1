# Nudgelet: its steps in this process on the fake clock, its window (rendered
# into helpers' screenshots folder), and the program itself.
find_package(Qt6 REQUIRED COMPONENTS Test)
helpers_add_tests(helpers_nudgelet_tests nudgelet nudgelet_logic Qt6::Test)
if(TARGET helpers_nudgelet_tests)
  set_target_properties(helpers_nudgelet_tests PROPERTIES AUTOMOC ON)
  target_compile_definitions(helpers_nudgelet_tests PRIVATE
    LUMIVANE_NUDGELET="$<TARGET_FILE:Nudgelet>"
    LUMIVANE_SCREENSHOT_FOLDER="${CMAKE_BINARY_DIR}/screenshots/nudgelet")
  add_dependencies(helpers_nudgelet_tests Nudgelet)
endif()
