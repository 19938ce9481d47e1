# Shared by the instrument fuzzers' small projects (one folder each): the
# compiler check, the sources' place and a function that makes one libFuzzer
# executable from the given sources, with the folder's seeds copied beside it
# as <name>_seeds, where the smoke run looks for them.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The instrument fuzzers need clang++ (libFuzzer)")
endif()
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
get_filename_component(default_source_dir ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(LUMIVANE_SOURCE_DIR ${default_source_dir} CACHE PATH "Top folder of the Lumivane sources")
set(instruments ${LUMIVANE_SOURCE_DIR}/instruments)

function(instrument_fuzzer name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${instruments}/src)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/seeds $<TARGET_FILE_DIR:${name}>/${name}_seeds)
endfunction()
