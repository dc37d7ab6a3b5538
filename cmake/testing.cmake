# Test support shared by every module.
#
# qh_add_gtest(NAME SOURCES ... [LIBS ...]) builds a GoogleTest executable and registers
# its tests with ctest. Cross builds run it through CMAKE_CROSSCOMPILING_EMULATOR
# (Wine for win64); a cross build without an emulator (win32) builds it but runs nothing.
if(NOT QH_BUILD_TESTS)
  function(qh_add_gtest)
  endfunction()
  function(qh_add_win32_check)
  endfunction()
  function(qh_add_windowed_test)
  endfunction()
  return()
endif()

enable_testing()
include(GoogleTest)

if(NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# True when tests of this build can run on this machine.
if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
  set(QH_CAN_RUN_TESTS ON)
else()
  set(QH_CAN_RUN_TESTS OFF)
endif()

function(qh_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gmock gtest_main)
  if(QH_CAN_RUN_TESTS)
    # PRE_TEST: listing the tests happens when ctest runs, so a build never starts Wine.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8")
  endif()
endfunction()

# qh_add_windowed_test(NAME PROGRAM [ARG...]) runs a test program of the Wine build with a
# screen (Xvfb), so that its windows (dialogs, message boxes) can be driven and read. Without
# Xvfb the test is not registered, and configuring says so.
function(qh_add_windowed_test name)
  find_program(QH_XVFB Xvfb)
  if(NOT QH_XVFB)
    message(STATUS "${name}: no Xvfb, the windows of these runs are not driven")
    return()
  endif()
  add_test(NAME ${name}
           COMMAND ${PROJECT_SOURCE_DIR}/testing/with_xvfb.sh ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 400 RUN_SERIAL ON)
endfunction()

# Static checks of the 32-bit deliverables (export tables, resources) run in the host
# build against the win32 build folder, which make.sh builds before any test runs.
set(QH_WIN32_BUILD_DIR ${CMAKE_SOURCE_DIR}/build/win32 CACHE PATH "win32 build folder for static checks")

# qh_add_win32_check(NAME COMMAND [ARG...]) registers such a check. Every argument inside
# QH_WIN32_BUILD_DIR names a file the check reads; when one is missing (no win32 build yet)
# the test is reported as skipped rather than failed.
function(qh_add_win32_check name)
  set(needed)
  foreach(arg IN LISTS ARGN)
    string(FIND "${arg}" "${QH_WIN32_BUILD_DIR}/" at)
    if(at EQUAL 0)
      list(APPEND needed "${arg}")
    endif()
  endforeach()
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/cmake/win32-check.sh ${needed} -- ${ARGN})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
