# Tests of the Pakko DLL: the fake back end (built by testing/) and its incomplete variants,
# the core tests, the tests of the real DLL through its exports, the smoke program and the
# static check of the 32-bit DLL.

qh_fake_back_end(pakko_fake_back_end ${PAKKO_OUT})
qh_fake_back_end(pakko_fake_no_required ${PAKKO_OUT}/fake-no-required FAKE_WITHOUT_REQUIRED)
qh_fake_back_end(pakko_fake_no_optional ${PAKKO_OUT}/fake-no-optional FAKE_WITHOUT_OPTIONAL)

qh_add_gtest(pakko_core_tests
  SOURCES tests/core/archiver_dll_test.cpp tests/core/entry_info_test.cpp tests/core/response_file_test.cpp
          tests/core/self_extractor_test.cpp tests/core/translation_test.cpp
  LIBS pakko_core testing_support)
target_include_directories(pakko_core_tests PRIVATE tests)
set_target_properties(pakko_core_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PAKKO_OUT})
add_dependencies(pakko_core_tests pakko_fake_back_end pakko_fake_no_required pakko_fake_no_optional)

qh_add_gtest(pakko_dll_tests SOURCES tests/dll/dll_test.cpp LIBS platform testing_support)
target_include_directories(pakko_dll_tests PRIVATE tests include tests/core ${PAKKO_GENERATED})
set_target_properties(pakko_dll_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PAKKO_OUT})
add_dependencies(pakko_dll_tests Pakko pakko_fake_back_end)

if(WIN32)
  # One process that loads the DLL and the fake from its own folder and checks a spread
  # of exports: the program for the 32-bit smoke run, run here as an ordinary test.
  add_executable(pakko_smoke32 tests/smoke/smoke_main.cpp)
  target_include_directories(pakko_smoke32 PRIVATE include tests ${PAKKO_GENERATED})
  target_link_libraries(pakko_smoke32 PRIVATE platform)
  set_target_properties(pakko_smoke32 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PAKKO_OUT})
  add_dependencies(pakko_smoke32 Pakko pakko_fake_back_end)

  # The same program in a folder without the back end: the DLL must load all the same.
  set(PAKKO_ABSENT ${PAKKO_OUT}/absent)
  add_executable(pakko_smoke_absent tests/smoke/smoke_main.cpp)
  target_include_directories(pakko_smoke_absent PRIVATE include tests ${PAKKO_GENERATED})
  target_link_libraries(pakko_smoke_absent PRIVATE platform)
  set_target_properties(pakko_smoke_absent PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PAKKO_ABSENT})
  add_custom_command(TARGET pakko_smoke_absent POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Pakko> ${PAKKO_ABSENT}/)
  add_dependencies(pakko_smoke_absent Pakko)

  if(QH_CAN_RUN_TESTS)
    add_test(NAME pakko_smoke COMMAND pakko_smoke32 WORKING_DIRECTORY ${PAKKO_OUT})
    add_test(NAME pakko_smoke_absent COMMAND pakko_smoke_absent --absent WORKING_DIRECTORY ${PAKKO_ABSENT})
    set_tests_properties(pakko_smoke pakko_smoke_absent PROPERTIES TIMEOUT 60)
  endif()
else()
  # The shipping 32-bit DLL: exactly the exports of the list, undecorated, and the version
  # resource.
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    qh_add_win32_check(pakko_win32_static_check
      ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_win32_dll.py
              ${QH_WIN32_BUILD_DIR}/pakko/Pakko.dll ${CMAKE_CURRENT_SOURCE_DIR}/src/dll/exports.txt
              ${PAKKO_V1} ${PAKKO_V2} ${PAKKO_V3} ${PAKKO_V4})
  endif()
endif()
