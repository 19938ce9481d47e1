# Shared helpers for the project's targets.

function(lumivane_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  if(LUMIVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(LUMIVANE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# A shared library built from an internal static target plus its exports file.
# Only symbols marked with the generated export macro are visible.
function(lumivane_shared_library name internal_target)
  cmake_parse_arguments(ARG "" "EXPORT_HEADER;EXPORT_MACRO" "SOURCES" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${internal_target})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    OUTPUT_NAME ${name})
  lumivane_target_defaults(${name})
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
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)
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
