# Helpers shared by every folder's CMakeLists.txt.
include(GoogleTest)

set(PINWELL_PCH_HEADERS
  <algorithm> <chrono> <functional> <memory> <optional> <string> <utility> <variant> <vector>
  <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QHash> <QtCore/QJsonArray>
  <QtCore/QJsonDocument> <QtCore/QJsonObject> <QtCore/QJsonValue> <QtCore/QList>
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QUuid> <QtCore/QVariant>
  <qcoro/qcorotask.h>)

function(pinwell_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# pinwell_library(NAME <target> [SOURCES files...] [DEPS targets...])
# Without SOURCES, every .cpp and .h under the calling folder (recursively) is compiled.
function(pinwell_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} Qt6::Core QCoro6::Core)
  target_precompile_headers(${ARG_NAME} PRIVATE ${PINWELL_PCH_HEADERS})
  pinwell_warnings(${ARG_NAME})
endfunction()

# pinwell_test(FOLDER <name> [SOURCES files...] [LIBS targets...] [INTEGRATION | E2E])
# Builds tests/<name>/ into one GoogleTest executable; each test case becomes a CTest test
# labelled with the folder name. Labels belong to the folder, so a folder holds one executable:
# unit tests and INTEGRATION tests live in separate folders. INTEGRATION tests talk to the
# harness's X server and D-Bus and take one lock so that they never race on the shared display.
# E2E tests (label e2e) start the real program, each on a private desktop of its own, so they
# take no lock and run side by side; the test process itself needs no display.
function(pinwell_test)
  cmake_parse_arguments(ARG "INTEGRATION;E2E" "FOLDER;NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME tests_${ARG_FOLDER})
  endif()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} pinwell_test_support)
  target_precompile_headers(${ARG_NAME} PRIVATE ${PINWELL_PCH_HEADERS} <gtest/gtest.h>)
  pinwell_warnings(${ARG_NAME})
  # Labels go on the folder: gtest_discover_tests flattens list-valued properties.
  set_property(DIRECTORY APPEND PROPERTY LABELS ${ARG_FOLDER})
  if(ARG_INTEGRATION)
    set_property(DIRECTORY APPEND PROPERTY LABELS integration)
    set(props RESOURCE_LOCK display)
  elseif(ARG_E2E)
    set_property(DIRECTORY APPEND PROPERTY LABELS e2e)
    target_link_libraries(${ARG_NAME} PRIVATE pinwell_test_e2e)
    add_dependencies(${ARG_NAME} pinwell)
    set(props ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  else()
    set(props ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ${props} TIMEOUT 120)
endfunction()

# pinwell_bench(NAME <target> SOURCES files... LIBS targets...)
function(pinwell_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  pinwell_warnings(${ARG_NAME})
  set_property(GLOBAL APPEND PROPERTY PINWELL_BENCHMARKS ${ARG_NAME})
endfunction()
