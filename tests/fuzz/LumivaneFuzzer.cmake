# Shared by the libFuzzer projects (each one built on its own with clang++,
# see lumivane_add_clang_fuzzer): C++20, AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz checks and the logger, and the seed
# folder <name>_seeds beside the binary, where scripts/ci-fuzz-smoke looks.
# Include it after setting LUMIVANE_SOURCE_DIR.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The libFuzzer targets need clang++")
endif()
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)

# lumivane_fuzzer(<name> SOURCES <file>... [INCLUDES <folder>...]
#                 [LIBRARIES <target>...] [SEEDS <file or folder>...])
# Only the reader a target fuzzes is compiled into it: list its sources.
function(lumivane_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;INCLUDES;LIBRARIES;SEEDS")
  add_executable(${name} ${arg_SOURCES} ${LUMIVANE_SOURCE_DIR}/platform/core/src/Logger.cpp)
  target_include_directories(${name} PRIVATE ${LUMIVANE_SOURCE_DIR}/tests/fuzz
    ${LUMIVANE_SOURCE_DIR}/platform/core/include ${arg_INCLUDES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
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
