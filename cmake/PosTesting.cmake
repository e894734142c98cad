# Test plumbing shared by every folder: how a Windows program runs in this tree's prefix, the
# time-out every test gets, and the GoogleTest binaries.
#
# POS_WINE_RUN      the command that runs a Windows program of this tree's architecture in its
#                   prefix (tools/wine-test.sh ARCH PREFIX); also CMAKE_CROSSCOMPILING_EMULATOR.
#                   A bare system program name runs that program of the tree's architecture:
#                   `${POS_WINE_RUN} regsvr32 /s X.dll` registers a 32-bit DLL with the 32-bit
#                   regsvr32 in the i686 tree (syswow64 in a WoW64 prefix) and a 64-bit one in
#                   the x86_64 tree; the same holds for cscript, regedit and reg.
# POS_TEST_TIMEOUT  seconds any test may take before ctest ends it (default 300).
# pos_add_test(NAME SOURCES ... LIBS ... [PROPERTIES ...])   a GoogleTest binary, each case its
#                   own ctest test, with the time-out and the given test properties.
# pos_add_wine_test(NAME COMMAND PROGRAM [ARGS...] [WORKING_DIRECTORY DIR] [PROPERTIES ...])
#                   a Windows program (a system program by bare name) run as one test.
# pos_register_com_server(TARGET FIXTURE [LOCK])   a setup test that registers the DLL target
#                   with regsvr32 from its own folder, for tests to require as FIXTURE; the
#                   registration is machine-wide, so it and its users hold LOCK (default FIXTURE).
# add_test          as CMake's, with the default TIMEOUT set (a test's own, set after, wins).

set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(POS_WINE_RUN ${CMAKE_SOURCE_DIR}/tools/wine-test.sh ${CMAKE_SYSTEM_PROCESSOR} ${WINE_PREFIX})
set(CMAKE_CROSSCOMPILING_EMULATOR ${POS_WINE_RUN})
set(POS_TEST_TIMEOUT 300 CACHE STRING "Seconds a test may take before ctest ends it")

function(pos_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT ${POS_TEST_TIMEOUT} ${T_PROPERTIES})
endfunction()

function(pos_add_wine_test name)
  cmake_parse_arguments(T "" "WORKING_DIRECTORY" "COMMAND;PROPERTIES" ${ARGN})
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${name} COMMAND ${POS_WINE_RUN} ${T_COMMAND} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
  if(T_PROPERTIES)
    set_tests_properties(${name} PROPERTIES ${T_PROPERTIES})
  endif()
endfunction()

function(pos_register_com_server target fixture)
  set(lock ${fixture})
  if(ARGC GREATER 2)
    set(lock ${ARGV2})
  endif()
  string(TOLOWER ${target}_regsvr32 name)
  pos_add_wine_test(${name} COMMAND regsvr32 /s $<TARGET_FILE_NAME:${target}>
                    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
                    PROPERTIES FIXTURES_SETUP ${fixture} RESOURCE_LOCK ${lock})
endfunction()

# Every test gets the default time-out, also one added with plain add_test; a test's own
# TIMEOUT, set after, wins.
function(add_test)
  _add_test(${ARGV})
  if(ARGV0 STREQUAL "NAME")
    set_tests_properties(${ARGV1} PROPERTIES TIMEOUT ${POS_TEST_TIMEOUT})
  endif()
endfunction()
