# Shared by the libFuzzer projects (each one built on its own with clang++,
# see lumivane_add_clang_fuzzer): C++20, AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz checks and the logger, and the seed
# folder <name>_seeds beside the binary, where scripts/ci-fuzz-smoke looks.
# Include it by its path from the project's folder.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The libFuzzer targets need clang++")
endif()
get_filename_component(default_source_dir ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(LUMIVANE_SOURCE_DIR ${default_source_dir} CACHE PATH "Top folder of the Lumivane sources")
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)

# lumivane_fuzzer(<name> SOURCES <file>... [INCLUDES <folder>...]
#                 [LIBRARIES <target>...] [SEEDS <file or folder>...]
#                 [PROPERTY_LISTS] [OWN_INITIALIZE])
# Only the reader a target fuzzes is compiled into it: list its sources.
# PROPERTY_LISTS adds the property-list reader (FuzzUserInfo.h) and libplist;
# OWN_INITIALIZE leaves out the shared LLVMFuzzerInitialize (QuietInitialize.cpp).
function(lumivane_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PROPERTY_LISTS;OWN_INITIALIZE" "" "SOURCES;INCLUDES;LIBRARIES;SEEDS")
  set(core ${LUMIVANE_SOURCE_DIR}/platform/core/src)
  add_executable(${name} ${arg_SOURCES} ${core}/Logger.cpp)
  if(NOT arg_OWN_INITIALIZE)
    target_sources(${name} PRIVATE ${LUMIVANE_SOURCE_DIR}/tests/fuzz/QuietInitialize.cpp)
  endif()
  target_include_directories(${name} PRIVATE ${LUMIVANE_SOURCE_DIR}/tests/fuzz
    ${LUMIVANE_SOURCE_DIR}/platform/core/include ${arg_INCLUDES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  if(arg_PROPERTY_LISTS)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(LIBPLIST REQUIRED IMPORTED_TARGET libplist-2.0)
    set(plist ${LUMIVANE_SOURCE_DIR}/platform/plist/src)
    target_sources(${name} PRIVATE ${plist}/PlistTree.cpp ${core}/IsoDate.cpp ${core}/Value.cpp)
    target_include_directories(${name} PRIVATE ${plist})
    target_link_libraries(${name} PRIVATE PkgConfig::LIBPLIST)
  endif()
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)

  set(seeds)
  foreach(seed IN LISTS arg_SEEDS)
    if(IS_DIRECTORY ${seed})
      file(GLOB files LIST_DIRECTORIES false ${seed}/*)
      list(APPEND seeds ${files})
    else()
      list(APPEND seeds ${seed})
    endif()
  endforeach()
  set(folder $<TARGET_FILE_DIR:${name}>/${name}_seeds)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${seeds} ${folder}
    VERBATIM)
endfunction()
