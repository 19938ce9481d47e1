# No process a test starts outlives the test run. Every test runs with
# LUMIVANE_TEST_RUN naming this build tree in its environment, which whatever
# it starts inherits (the programs, the helpers they start in turn, private
# session buses, X servers), and requires the fixture LumivaneTestProcesses.
# The fixture's cleanup, Suite.NoProcessLeftBehind, runs after all of them: it
# ends every process still running with that entry and fails when it found one.
set(LUMIVANE_TEST_RUN_ENTRY "LUMIVANE_TEST_RUN=${CMAKE_BINARY_DIR}")
set(LUMIVANE_TEST_PROCESS_PROPERTIES
  FIXTURES_REQUIRED LumivaneTestProcesses
  ENVIRONMENT_MODIFICATION "LUMIVANE_TEST_RUN=set:${CMAKE_BINARY_DIR}")

# The properties above for the tests added with add_test anywhere below
# `directory` (discovered tests get them where they are discovered), collected
# into `tests_variable`.
function(lumivane_collect_added_tests directory tests_variable)
  get_property(tests DIRECTORY ${directory} PROPERTY TESTS)
  get_property(children DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    lumivane_collect_added_tests(${child} child_tests)
    list(APPEND tests ${child_tests})
  endforeach()
  set(${tests_variable} ${tests} PARENT_SCOPE)
endfunction()

# The check itself, in the directory added last: CTest reads that directory's
# test files after all others, so its script can give the tests of every
# other directory their properties.
function(lumivane_check_test_processes)
  add_test(NAME Suite.NoProcessLeftBehind
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/processes/left-processes "${LUMIVANE_TEST_RUN_ENTRY}")
  set_tests_properties(Suite.NoProcessLeftBehind PROPERTIES FIXTURES_CLEANUP LumivaneTestProcesses TIMEOUT 60)
  lumivane_collect_added_tests(${PROJECT_SOURCE_DIR} tests)
  list(REMOVE_ITEM tests Suite.NoProcessLeftBehind)
  if(tests)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/lumivane_test_processes.cmake)
    list(JOIN tests "]=] [=[" listed)
    file(WRITE ${script} "set_tests_properties([=[${listed}]=] PROPERTIES FIXTURES_REQUIRED LumivaneTestProcesses "
      "ENVIRONMENT_MODIFICATION \"LUMIVANE_TEST_RUN=set:${CMAKE_BINARY_DIR}\")\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()
