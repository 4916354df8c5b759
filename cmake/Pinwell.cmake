# Helpers shared by every folder's CMakeLists.txt, and the build's own settings.
#
# Build time is kept low on purpose (CI may have two cores): the program's libraries and each
# folder's tests compile their sources in unity batches of eight (every batch parses its headers and
# compiles the templates and inline functions it uses again, so fewer batches build faster from
# clean; eight keeps a change to one file to recompiling seven others, seconds rather than the
# half minute a whole folder's batch took), every target uses one precompiled header
# shared by all targets of its kind, tests and tools are built without optimisation, automatic moc
# runs only for targets that declare Qt meta-objects, and a faster linker is used when one is
# installed.
include(GoogleTest)
include(CheckLinkerFlag)

option(PINWELL_UNITY "Compile each target's sources in batches (unity build)" ON)
set(PINWELL_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
set(PINWELL_TEST_UNITY_BATCH 8 CACHE STRING "Test sources per unity batch")
option(PINWELL_OPTIMIZE_TESTS "Build tests and tools with the program's optimisation" OFF)
option(PINWELL_WERROR "Treat compiler warnings as errors" OFF)
option(PINWELL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(PINWELL_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(PINWELL_SANITIZE OR PINWELL_SANITIZE_THREAD)
  set(per_suite ON)
else()
  set(per_suite OFF)
endif()
option(PINWELL_TEST_PROCESS_PER_SUITE "CTest starts each test program once per suite, not per test"
  ${per_suite})

set(CMAKE_UNITY_BUILD ${PINWELL_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${PINWELL_UNITY_BATCH})

# The AddressSanitizer build keeps line tables only (-g1): a report's stack needs no more, and
# full debugging information makes it a fifth slower to compile.
if(PINWELL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
if(PINWELL_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# mold, else lld: both link the test executables several times faster than the default linker.
foreach(linker mold lld)
  check_linker_flag(CXX -fuse-ld=${linker} PINWELL_HAS_${linker})
  if(PINWELL_HAS_${linker})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()

set(PINWELL_PCH_HEADERS
  <algorithm> <chrono> <cmath> <functional> <memory> <optional> <string> <utility> <variant>
  <vector>
  <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDateTime> <QtCore/QDir>
  <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QHash> <QtCore/QJsonArray> <QtCore/QJsonDocument>
  <QtCore/QJsonObject> <QtCore/QJsonValue> <QtCore/QList> <QtCore/QObject> <QtCore/QPointer>
  <QtCore/QSet> <QtCore/QString> <QtCore/QStringList> <QtCore/QUrl> <QtCore/QUuid>
  <QtCore/QVariant>
  <qcoro/qcorotask.h>)

# Designated initializers leave the fields they do not name at their defaults on purpose, which
# GCC 12 reports as missing. In a unity batch every source is an included file, so GCC takes a
# coroutine frame that holds a type of the file's anonymous namespace for a header's type
# (-Wsubobject-linkage).
function(pinwell_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers
    $<$<BOOL:${PINWELL_WERROR}>:-Werror>
    $<$<AND:$<BOOL:${PINWELL_UNITY}>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
endfunction()

# pinwell_precompiled_header(NAME <target> [HEADERS extra headers...] [LIBS targets...])
# Builds one precompiled header that other targets share with pinwell_use_precompiled_header.
# Targets that share it must compile with the same flags, so each kind of target (program
# libraries, tests and tools) has its own.
function(pinwell_precompiled_header)
  cmake_parse_arguments(ARG "" "NAME" "HEADERS;LIBS" ${ARGN})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "")
  endif()
  add_library(${ARG_NAME} OBJECT ${source})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} Qt6::Core QCoro6::Core)
  target_precompile_headers(${ARG_NAME} PRIVATE ${PINWELL_PCH_HEADERS} ${ARG_HEADERS})
  set_target_properties(${ARG_NAME} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
  pinwell_warnings(${ARG_NAME})
endfunction()

# Qt's automatic moc compiles a target's moc output in one file of its own, which is empty for
# most targets. That file is left out of the precompiled header: loading one costs seconds of
# memory faults on the build machines, more than parsing what that one file includes.
function(pinwell_use_precompiled_header target pch)
  target_precompile_headers(${target} REUSE_FROM ${pch})
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

pinwell_precompiled_header(NAME pinwell_pch)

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
  pinwell_use_precompiled_header(${ARG_NAME} pinwell_pch)
  pinwell_warnings(${ARG_NAME})
endfunction()

# The GoogleTest suites defined in the files given.
function(pinwell_test_suites out)
  set(suites "")
  foreach(file IN LISTS ARGN)
    file(STRINGS ${file} lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[A-Z_]+\\( *([A-Za-z0-9_]+).*" "\\1" suite "${line}")
      list(APPEND suites ${suite})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(${out} ${suites} PARENT_SCOPE)
endfunction()

# The sanitizer builds start one process per suite rather than one per test: a sanitized test
# program takes about a second to start and end, which would cost more than the tests themselves.
# Each test still gets folders of its own (tests/support/TestMain.cpp). Suites are found by
# scanning the files for lines that begin with TEST; a last process per program fails when it
# finds a test outside them, so that none is silently left out.
function(pinwell_tests_per_suite program folder unit_sources integration_sources)
  pinwell_test_suites(unit_suites ${unit_sources})
  pinwell_test_suites(integration_suites ${integration_sources})
  set(every_pattern "")
  foreach(kind IN ITEMS unit integration)
    foreach(suite IN LISTS ${kind}_suites)
      set(patterns ${suite}.* */${suite}.* ${suite}/*)
      string(JOIN ":" filter ${patterns})
      list(APPEND every_pattern ${patterns})
      add_test(NAME ${folder}.${suite} COMMAND ${program} --gtest_filter=${filter})
      if(kind STREQUAL "unit")
        set_tests_properties(${folder}.${suite} PROPERTIES
          ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 900)
      else()
        set_tests_properties(${folder}.${suite} PROPERTIES
          RESOURCE_LOCK display TIMEOUT 900 LABELS integration)
      endif()
    endforeach()
  endforeach()
  string(JOIN ":" every_filter ${every_pattern})
  add_test(NAME ${folder}.every-suite-found COMMAND ${program} --gtest_list_tests
    --gtest_filter=-${every_filter})
  set_tests_properties(${folder}.every-suite-found PROPERTIES FAIL_REGULAR_EXPRESSION "\n  ")
endfunction()

# pinwell_test(FOLDER <name> [SOURCES files...] [LIBS targets...] [E2E] [WITHOUT_WIDGETS]
#              [LONG_SUITES suites...] [PROCESSORS n])
# Builds tests/<name>/ into one GoogleTest executable; each test case becomes a CTest test
# labelled with the folder name. WITHOUT_WIDGETS: the tests run under a QGuiApplication and the
# executable links no Qt Widgets (the folders below the views). Unit tests run offscreen, side by side. Tests in the folder's
# integration/ subfolder talk to the harness's X server and D-Bus: they carry the label
# `integration` and take one lock so that they never race on the shared display (their suite
# names must not be used by the folder's unit tests). E2E tests (label e2e) start the real
# program, each on a private desktop of its own, so they take no lock and run side by side; the
# test process itself needs no display. Tests of LONG_SUITES wait for something a person waits
# minutes for (a reminder coming due) and get a longer timeout. PROCESSORS: each test of the
# folder counts as that many of ctest's parallel slots, for journeys that keep a whole desktop
# and a browser busy (so that a fully loaded machine does not starve them).
function(pinwell_test)
  cmake_parse_arguments(ARG "E2E;WITHOUT_WIDGETS" "FOLDER;NAME;PROCESSORS"
    "SOURCES;LIBS;LONG_SUITES" ${ARGN})
  if(NOT ARG_PROCESSORS)
    set(ARG_PROCESSORS 1)
  endif()
  if(NOT ARG_NAME)
    set(ARG_NAME tests_${ARG_FOLDER})
  endif()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  file(GLOB integration_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/integration/*.cpp)
  list(FILTER ARG_SOURCES EXCLUDE REGEX "/integration/")
  set(unit_sources ${ARG_SOURCES})
  add_executable(${ARG_NAME} ${ARG_SOURCES} ${integration_sources})
  # Without optimisation a test file costs little more than the headers it includes, so the
  # files are compiled in batches: each file's own helpers must then have names of their own.
  set_target_properties(${ARG_NAME} PROPERTIES UNITY_BUILD ${PINWELL_UNITY}
    UNITY_BUILD_BATCH_SIZE ${PINWELL_TEST_UNITY_BATCH})
  if(ARG_WITHOUT_WIDGETS)
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} pinwell_test_support_gui)
  else()
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} pinwell_test_support)
  endif()
  pinwell_use_precompiled_header(${ARG_NAME} pinwell_test_pch)
  pinwell_warnings(${ARG_NAME})
  # Labels go on the folder: gtest_discover_tests flattens list-valued properties.
  set_property(DIRECTORY APPEND PROPERTY LABELS ${ARG_FOLDER})
  set(unit_filter "")
  set(integration_filter "")
  if(integration_sources)
    # A test added to an integration file must reach its filter: read the files at configure.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${integration_sources})
    pinwell_test_suites(integration_suites ${integration_sources})
    pinwell_test_suites(unit_suites ${unit_sources})
    foreach(suite IN LISTS integration_suites)
      if(suite IN_LIST unit_suites)
        message(FATAL_ERROR "tests/${ARG_FOLDER}: the suite ${suite} is both a unit and an "
          "integration suite; give the integration suite a name of its own")
      endif()
      # Parameterised and typed suites are listed as <prefix>/<suite>.
      list(APPEND patterns ${suite}.* */${suite}.* ${suite}/*)
    endforeach()
    string(JOIN ":" integration_filter ${patterns})
    set(unit_filter "-${integration_filter}")
  endif()
  if(ARG_E2E)
    set_property(DIRECTORY APPEND PROPERTY LABELS e2e)
    target_link_libraries(${ARG_NAME} PRIVATE pinwell_test_e2e)
    add_dependencies(${ARG_NAME} pinwell)
  endif()
  if(ARG_LONG_SUITES)
    foreach(suite IN LISTS ARG_LONG_SUITES)
      list(APPEND long_patterns ${suite}.*)
    endforeach()
    string(JOIN ":" long_filter ${long_patterns})
    if(unit_filter STREQUAL "")
      set(unit_filter "-${long_filter}")
    else()
      set(unit_filter "${unit_filter}:${long_filter}")
    endif()
  endif()
  if(PINWELL_TEST_PROCESS_PER_SUITE AND NOT ARG_E2E)
    pinwell_tests_per_suite(${ARG_NAME} ${ARG_FOLDER} "${unit_sources}" "${integration_sources}")
    return()
  endif()
  # A journey's waits stretch with the machine's load (up to six times): so does its timeout.
  # The journey is told its timeout, and ends its waits a little before it (tests/support/e2e).
  set(timeout 120)
  if(ARG_E2E)
    set(timeout 480)
  endif()
  if(NOT unit_sources STREQUAL "")
    gtest_discover_tests(${ARG_NAME}
      DISCOVERY_MODE PRE_TEST
      TEST_FILTER "${unit_filter}"
      PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${timeout}
      ENVIRONMENT_MODIFICATION PINWELL_TEST_TIMEOUT=set:${timeout}
      PROCESSORS ${ARG_PROCESSORS})
  endif()
  if(ARG_LONG_SUITES)
    gtest_discover_tests(${ARG_NAME}
      DISCOVERY_MODE PRE_TEST
      TEST_FILTER "${long_filter}"
      PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 900
      ENVIRONMENT_MODIFICATION PINWELL_TEST_TIMEOUT=set:900 PROCESSORS ${ARG_PROCESSORS})
  endif()
  if(integration_filter)
    gtest_discover_tests(${ARG_NAME}
      DISCOVERY_MODE PRE_TEST
      TEST_FILTER "${integration_filter}"
      PROPERTIES RESOURCE_LOCK display TIMEOUT 120 LABELS integration)
  endif()
endfunction()

# pinwell_bench(NAME <target> SOURCES files... LIBS targets... [MAIN core|widgets|own])
# The program's main is the shared one (bench/support): a QCoreApplication (core, the default)
# or a QApplication (widgets) around the selected benchmarks; `own` for a source that has its own.
function(pinwell_bench)
  cmake_parse_arguments(ARG "" "NAME;MAIN" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  if(NOT ARG_MAIN)
    set(ARG_MAIN core)
  endif()
  if(NOT ARG_MAIN STREQUAL "own")
    target_link_libraries(${ARG_NAME} PRIVATE pinwell_bench_main_${ARG_MAIN})
  endif()
  # Benchmarks measure the program's own optimisation, so they share the libraries' header.
  pinwell_use_precompiled_header(${ARG_NAME} pinwell_pch)
  pinwell_warnings(${ARG_NAME})
  set_property(GLOBAL APPEND PROPERTY PINWELL_BENCHMARKS ${ARG_NAME})
endfunction()

foreach(config IN ITEMS "" _RELEASE _NONE)
  get_target_property(PINWELL_MOC Qt6::moc IMPORTED_LOCATION${config})
  if(PINWELL_MOC)
    break()
  endif()
endforeach()
# moc follows every include it finds, and reading Qt's GUI modules and the C++ library is three
# quarters of its time. Nothing in them changes what moc writes for the program's classes, so the
# launcher leaves those folders out of moc's include path; it keeps Qt Core and D-Bus, whose
# declared meta-types moc registers for signal and slot arguments, and the program's own headers.
set(PINWELL_MOC_SKIPPED_INCLUDES "")
foreach(module IN ITEMS Gui Widgets Svg Multimedia Network Test)
  if(TARGET Qt6::${module})
    get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
    list(FILTER dirs INCLUDE REGEX "/Qt${module}$")
    list(APPEND PINWELL_MOC_SKIPPED_INCLUDES ${dirs})
  endif()
endforeach()
list(APPEND PINWELL_MOC_SKIPPED_INCLUDES ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
list(REMOVE_DUPLICATES PINWELL_MOC_SKIPPED_INCLUDES)
list(TRANSFORM PINWELL_MOC_SKIPPED_INCLUDES REPLACE "(.+)" "\"-I\\1\"")
string(JOIN "|" PINWELL_MOC_SKIPPED_INCLUDES ${PINWELL_MOC_SKIPPED_INCLUDES})
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc-launcher.in ${CMAKE_BINARY_DIR}/moc-launcher @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
  WORLD_EXECUTE)

# A target built in unity batches compiles its moc output in its last batch, which has the
# precompiled header and most of the classes' headers already, rather than in a file of its own
# that parses them all again.
function(pinwell_moc_in_unity_batch target)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(mocs ${binary_dir}/${target}_autogen/mocs_compilation.cpp)
  set(source ${binary_dir}/${target}_mocs.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${mocs}\"\n")
  target_sources(${target} PRIVATE ${source})
  set_source_files_properties(${mocs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

# Qt's automatic moc runs for every target: it scans the sources, asks the compiler for its
# predefined macros and compiles a moc file of its own, even for targets with nothing to moc.
# Called once every target exists, it turns that off for the targets whose sources (and the
# headers beside them, which it would scan) declare no Qt meta-object.
function(pinwell_automoc_where_needed dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(type ${target} TYPE)
    if(NOT automoc OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    # A target without a source of its own keeps it: the moc file is its only source then.
    set(needed ON)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      set(needed OFF)
      break()
    endforeach()
    foreach(source IN LISTS sources)
      if(needed OR source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
      string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
      foreach(file IN ITEMS ${source} ${header})
        if(EXISTS ${file})
          file(STRINGS ${file} found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
          if(found)
            set(needed ON)
            break()
          endif()
        endif()
      endforeach()
    endforeach()
    if(needed)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/moc-launcher)
      get_target_property(unity ${target} UNITY_BUILD)
      if(unity)
        pinwell_moc_in_unity_batch(${target})
      endif()
    else()
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    pinwell_automoc_where_needed(${subdirectory})
  endforeach()
endfunction()
