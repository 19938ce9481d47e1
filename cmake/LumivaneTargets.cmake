# Shared helpers for the project's targets.

option(LUMIVANE_UNITY_BUILD "Compile each target's sources in batches of LUMIVANE_UNITY_BATCH_SIZE" ON)
set(LUMIVANE_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per batch of a unity build")

# Warnings and sanitizers: what every compiled file of the project gets.
function(lumivane_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  if(LUMIVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12's object-access warnings fire inside std::string's own concatenation
    # ("std::string(kName) + \" text \" + t": out of bounds, overflow, overread)
    # wherever its inliner happens to take it in, which moves with every change
    # of a unity batch. AddressSanitizer checks these accesses at run time.
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread
      -Wno-restrict)
  endif()
  if(LUMIVANE_SANITIZE)
    # Undefined behaviour fails the test instead of printing and going on.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(LUMIVANE_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()

# Every target of the project: the compile options, unity batches, and a
# shared precompiled header (given once all targets exist).
function(lumivane_target_defaults target)
  lumivane_compile_options(${target})
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ${LUMIVANE_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${LUMIVANE_UNITY_BATCH_SIZE})
  set_property(GLOBAL APPEND PROPERTY LUMIVANE_PCH_TARGETS ${target})
endfunction()

# Test code: compiled in about half the time with light optimisation and line
# tables only in an optimised build; the code under test keeps the build's flags.
function(lumivane_test_code_options target)
  set_target_properties(${target} PROPERTIES LUMIVANE_TEST_CODE TRUE)
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(${target} PRIVATE -O1 -g1)
  endif()
endfunction()

# A library reached through exported factory functions: an object library
# `INTERNAL` with every source under src/ (tests link it, so they reach the
# internals) and the shared library `name` built from it, which exports only
# the symbols marked with the generated <EXPORT_BASE>_EXPORT macro.
function(lumivane_factory_library name)
  cmake_parse_arguments(ARG "" "INTERNAL;EXPORT_BASE;HEADER_FOLDER" "PUBLIC_LIBS;PRIVATE_LIBS;INCLUDES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  set(public_includes ${CMAKE_CURRENT_SOURCE_DIR}/include ${CMAKE_CURRENT_BINARY_DIR}/include ${ARG_INCLUDES})

  add_library(${ARG_INTERNAL} OBJECT ${sources})
  set_target_properties(${ARG_INTERNAL} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${ARG_INTERNAL} PRIVATE ${name}_EXPORTS)
  # The internal headers are visible to the tests that link this target, not to users of the library.
  target_include_directories(${ARG_INTERNAL} PUBLIC ${public_includes} ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${ARG_INTERNAL} PUBLIC ${ARG_PUBLIC_LIBS} ${ARG_PRIVATE_LIBS})
  lumivane_target_defaults(${ARG_INTERNAL})

  add_library(${name} SHARED $<TARGET_OBJECTS:${ARG_INTERNAL}>)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  target_include_directories(${name} PUBLIC ${public_includes})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  generate_export_header(${name} BASE_NAME ${ARG_EXPORT_BASE}
    EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/include/${ARG_HEADER_FOLDER}/${name}Export.h)
endfunction()

# One test executable per folder of *Tests.cpp files, discovered by CTest.
function(lumivane_add_test_folder name folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock Threads::Threads)
  lumivane_target_defaults(${name})
  lumivane_test_code_options(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300 ${LUMIVANE_TEST_PROCESS_PROPERTIES})
endfunction()

# Every sub-folder of tests_root with .cpp files becomes <prefix>_<folder>_tests.
function(lumivane_add_test_tree prefix tests_root)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${tests_root}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child})
      get_filename_component(folder_name ${child} NAME)
      lumivane_add_test_folder(${prefix}_${folder_name}_tests ${child} LIBS ${ARG_LIBS})
    endif()
  endforeach()
endfunction()

# Gives every discovered test of a test folder's target the environment
# `assignments` (e.g. QT_QPA_PLATFORM=offscreen). The test list is known only
# when CTest runs, so a script CTest includes after discovery sets the property.
function(lumivane_test_environment target)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${script}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT \"${ARGN}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# The sanitizer options of tests that run Qt on an X server: libxkbcommon-x11
# copies names with strndup from buffers that hold no final NUL, legal but
# flagged by the strict string checks.
set(LUMIVANE_XCB_ASAN_OPTIONS "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=0")

# Whole runs of the program in a test program of its own, on the helper
# programs' test support (a home folder and a private session bus per test):
# labelled e2e, on the offscreen platform.
# PLATFORM gives another Qt platform (default offscreen), e.g. one with a screen of a set size.
function(lumivane_program_e2e_tests target folder)
  cmake_parse_arguments(E2E "" "PLATFORM" "LIBS" ${ARGN})
  if(NOT E2E_PLATFORM)
    set(E2E_PLATFORM offscreen)
  endif()
  lumivane_add_test_folder(${target} ${folder} LIBS ${E2E_LIBS} platform_qt_testing platform_testing)
  if(TARGET ${target})
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/helpers/tests/support/HelperTestSupport.cpp)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/helpers/tests/support)
    lumivane_e2e_tests(${target} QT_QPA_PLATFORM=${E2E_PLATFORM})
  endif()
endfunction()

# Marks a test program's tests as end-to-end (the label the sanitizer jobs
# leave out) and gives them an environment, e.g. QT_QPA_PLATFORM=offscreen.
# They run alone: a whole run on the lab paces itself on the lab's clock, and a
# machine loaded by other tests stretches its steps past their waits.
function(lumivane_e2e_tests target)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_e2e.cmake)
  set(environment "")
  if(ARGN)
    set(environment " ENVIRONMENT \"${ARGN}\"")
  endif()
  file(WRITE ${script}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS e2e RUN_SERIAL TRUE${environment})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# A libFuzzer target: the small project in `source_dir`, built with clang++
# when that compiler is installed, so a g++ build still builds everything else.
option(LUMIVANE_BUILD_FUZZERS "Build the libFuzzer targets with clang++" ON)
function(lumivane_add_clang_fuzzer name source_dir)
  find_program(LUMIVANE_CLANGXX NAMES clang++ clang++-14)
  if(NOT LUMIVANE_BUILD_FUZZERS OR NOT LUMIVANE_CLANGXX)
    return()
  endif()
  include(ExternalProject)
  ExternalProject_Add(${name}
    SOURCE_DIR ${source_dir}
    BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/${name}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${LUMIVANE_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
               -DLUMIVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}
               -DCMAKE_CXX_COMPILER_LAUNCHER=${LUMIVANE_COMPILER_LAUNCHER}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
endfunction()

# Gives a test target the path of each independent tool it checks results
# with, as LUMIVANE_<TOOL> ("edid-decode" → LUMIVANE_EDID_DECODE); empty when
# the tool is not installed, and the test that needs it skips.
function(lumivane_test_tools target)
  foreach(tool IN LISTS ARGN)
    string(TOUPPER "${tool}" name)
    string(REPLACE "-" "_" name "LUMIVANE_${name}")
    find_program(${name} ${tool})
    target_compile_definitions(${target} PRIVATE ${name}="$<IF:$<BOOL:${${name}}>,${${name}},>")
  endforeach()
endfunction()
