# Precompiled headers shared across targets.
#
# Four provider targets each compile one header set once per tree; every
# target of the project reuses the one that fits it (REUSE_FROM):
#   lumivane_pch_library      standard library                    libraries without Qt
#   lumivane_pch_library_qt   standard library, Qt Core/Gui/Widgets/DBus   libraries on Qt
#   lumivane_pch_test         standard library, GoogleTest/GoogleMock      tests without Qt
#   lumivane_pch_test_qt      all of the above                    tests on Qt
#
# GCC takes a precompiled header only when it was built with the same code
# generation options (-O level, -g kind, -fPIC or -fPIE, sanitizers, NDEBUG):
# a mismatch can even crash the compiler. So each provider is built as its
# consumers are: the library providers are object libraries (-fPIC) with the
# build type's flags, the test providers are executables (-fPIE) with the
# test code's flags (lumivane_test_code_options). Consumers see
# -Winvalid-pch and -Werror, so a header that is not taken fails the build
# instead of silently compiling slower.
#
# GCC also refuses a header built with a macro its consumer does not define.
# The Qt providers therefore take only what every Qt target has, Qt Core's
# definitions, and the other modules' headers without their QT_<MODULE>_LIB.
#
# Programs (main.cpp and a few files each) compile without one.

option(LUMIVANE_PCH "Compile with the shared precompiled headers (GCC only)" ON)
# Other compilers check a header's macros more strictly than GCC; they compile without.
if(LUMIVANE_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(LUMIVANE_USE_PCH TRUE)
else()
  set(LUMIVANE_USE_PCH FALSE)
endif()

set(LUMIVANE_PCH_STD_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <set> <span>
  <string> <string_view> <system_error> <thread> <utility> <vector>)
set(LUMIVANE_PCH_QT_HEADERS
  <QApplication> <QByteArray> <QColor> <QCoreApplication> <QDBusConnection> <QDBusMessage>
  <QImage> <QLabel> <QMenu> <QObject> <QPainter> <QPalette> <QPixmap> <QPointer> <QPushButton>
  <QScreen> <QString> <QStringList> <QTimer> <QWidget>)
set(LUMIVANE_PCH_TEST_HEADERS <gmock/gmock.h> <gtest/gtest.h>)

function(lumivane_pch_provider name kind)
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(kind STREQUAL "test")
    file(WRITE ${source}.in "int main() { return 0; }\n")
    configure_file(${source}.in ${source} COPYONLY)
    add_executable(${name} EXCLUDE_FROM_ALL ${source})
    lumivane_test_code_options(${name})
    target_link_libraries(${name} PRIVATE GTest::gmock)
  else()
    file(WRITE ${source}.in "\n")
    configure_file(${source}.in ${source} COPYONLY)
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  endif()
  lumivane_compile_options(${name})
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

function(lumivane_pch_qt_usage provider)
  target_link_libraries(${provider} PRIVATE Qt6::Core)
  foreach(module IN ITEMS Gui Widgets DBus)
    target_include_directories(${provider} SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endfunction()

# Qt and GoogleTest come from the project's own find_package calls.
function(lumivane_define_pch_providers)
  if(NOT LUMIVANE_USE_PCH)
    return()
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets DBus)
  lumivane_pch_provider(lumivane_pch_library library ${LUMIVANE_PCH_STD_HEADERS})
  lumivane_pch_provider(lumivane_pch_library_qt library ${LUMIVANE_PCH_STD_HEADERS} ${LUMIVANE_PCH_QT_HEADERS})
  lumivane_pch_qt_usage(lumivane_pch_library_qt)
  lumivane_pch_provider(lumivane_pch_test test ${LUMIVANE_PCH_STD_HEADERS} ${LUMIVANE_PCH_TEST_HEADERS})
  lumivane_pch_provider(lumivane_pch_test_qt test
    ${LUMIVANE_PCH_STD_HEADERS} ${LUMIVANE_PCH_QT_HEADERS} ${LUMIVANE_PCH_TEST_HEADERS})
  lumivane_pch_qt_usage(lumivane_pch_test_qt)
endfunction()

# True in `out` when `target` reaches a Qt target through its usage
# requirements (linked directly or through what its libraries pass on).
function(lumivane_reaches_qt target out)
  set(pending ${target})
  set(seen "")
  set(found FALSE)
  while(pending AND NOT found)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    if(current MATCHES "^Qt6::")
      set(found TRUE)
      break()
    endif()
    set(links "")
    get_target_property(type ${current} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND current STREQUAL target)
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface_links ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface_links)
      # $<LINK_ONLY:...> passes on no headers.
      if(link AND NOT link MATCHES "^\\$<")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Gives every target registered by lumivane_target_defaults the provider that
# fits it. Called once, after every folder has defined its targets.
function(lumivane_assign_precompiled_headers)
  if(NOT LUMIVANE_USE_PCH)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY LUMIVANE_PCH_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(is_test ${target} LUMIVANE_TEST_CODE)
    if(type STREQUAL "EXECUTABLE" AND NOT is_test)
      continue()
    endif()
    lumivane_reaches_qt(${target} uses_qt)
    if(is_test)
      set(provider lumivane_pch_test)
    else()
      set(provider lumivane_pch_library)
    endif()
    if(uses_qt)
      set(provider ${provider}_qt)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${provider})
  endforeach()
endfunction()
