# The Win32 side: adapters, views, the two programs and the tests that need Windows.
enable_language(RC)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")

add_library(stashkit_win32_flags INTERFACE)
target_compile_definitions(stashkit_win32_flags INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN
                           NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0700)
# No link time in the programs, so that the same commit builds the same bytes.
target_link_options(stashkit_win32_flags INTERFACE -static -Wl,--no-insert-timestamp)

# The resource ids are the Win32 side's own: the logic names its commands in its own terms.
add_library(stashkit_resource_ids INTERFACE)
stashkit_expose_headers(stashkit_resource_ids INTERFACE
                        ${CMAKE_SOURCE_DIR}/resources/resource_ids.h)

# The adapters stand beside the folder they serve and link the layer above them only where
# they also serve it.
stashkit_layer(stashkit_platform_win32 platform/win32 stashkit_platform stashkit_win32_flags
               comctl32 comdlg32 shell32 ole32 uuid gdi32 user32 kernel32)
# Test only (scripts/power-trials): the file adapter leaves out the flush of the new copies
# it writes, so that the power trials can show that they see a missing flush. The presets set
# it off and scripts/release refuses a build folder that has it on.
if(STASHKIT_TEST_FLUSHLESS_COPIES)
  message(WARNING "STASHKIT_TEST_FLUSHLESS_COPIES is on: these programs lose new copies in a "
                  "power cut. For the power trials only; never release them.")
  target_compile_definitions(stashkit_platform_win32 PRIVATE STASHKIT_TEST_FLUSHLESS_COPIES)
endif()
stashkit_layer(stashkit_settings_win32 settings/win32 stashkit_settings stashkit_platform_win32
               stashkit_resource_ids)
stashkit_layer(stashkit_app_win32 app/win32 stashkit_app stashkit_settings_win32
               stashkit_platform_win32 stashkit_resource_ids)
add_library(stashkit_win32 INTERFACE)
target_link_libraries(stashkit_win32 INTERFACE stashkit_app_win32 stashkit_stashoff)

# Each build's manifest names the build's own architecture: Windows may refuse to start a
# program whose manifest names another. The resource scripts find them in the build folder.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(STASHKIT_MANIFEST_ARCHITECTURE amd64)
else()
  set(STASHKIT_MANIFEST_ARCHITECTURE x86)
endif()
foreach(program stashkit stashoff)
  set(manifest ${CMAKE_BINARY_DIR}/resources/${program}.manifest)
  configure_file(resources/${program}.manifest.in ${manifest} @ONLY)
  set_source_files_properties(resources/${program}.rc PROPERTIES
    INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/resources OBJECT_DEPENDS ${manifest})
endforeach()

add_executable(Stashkit WIN32 app/win32/stashkit_main.cpp resources/stashkit.rc)
add_executable(Stashoff WIN32 stashoff/win32/stashoff_main.cpp resources/stashoff.rc)
stashkit_expose(Stashoff PRIVATE stashoff/win32)
# Each program leaves its link map beside it: it names the parts of the compiler's runtime
# linked in, whose notices the release check (scripts/release-check) asks of license.txt.
foreach(program Stashkit Stashoff)
  target_link_libraries(${program} PRIVATE stashkit_win32)
  target_link_options(${program} PRIVATE -mwindows -municode $<$<CONFIG:Release>:-s>
                      "LINKER:-Map=$<TARGET_FILE_DIR:${program}>/${program}.map")
endforeach()

target_link_options(unit_tests PRIVATE -static)

# A drive letter mapped onto a folder, for the tests that reach one folder by two paths.
stashkit_glob(DRIVE_LETTER_SOURCES tests/wine)
add_library(stashkit_drive_letter STATIC ${DRIVE_LETTER_SOURCES})
target_link_libraries(stashkit_drive_letter PUBLIC stashkit_flags stashkit_win32_flags)
stashkit_expose(stashkit_drive_letter PUBLIC tests/wine)

stashkit_glob(WIN32_TEST_SOURCES tests/win32)
add_executable(win32_tests ${WIN32_TEST_SOURCES})
target_link_libraries(win32_tests PRIVATE stashkit_test_support stashkit_win32
                      stashkit_drive_letter GTest::gtest_main)
stashkit_expose(win32_tests PRIVATE tests/win32)
stashkit_add_gtests(win32_tests win32)

# The driver that works Stashkit's windows from outside, shared by the end-to-end tests and
# the benchmark.
stashkit_glob(E2E_DRIVER_SOURCES tests/e2e/driver)
add_library(stashkit_e2e_driver STATIC ${E2E_DRIVER_SOURCES})
target_link_libraries(stashkit_e2e_driver PUBLIC stashkit_win32)
stashkit_expose(stashkit_e2e_driver PUBLIC tests/e2e/driver)

stashkit_glob(E2E_SOURCES tests/e2e)
list(FILTER E2E_SOURCES EXCLUDE REGEX "_main\\.cpp$")
add_executable(e2e_tests ${E2E_SOURCES})
target_link_libraries(e2e_tests PRIVATE stashkit_e2e_driver stashkit_drive_letter
                      GTest::gtest_main version)
stashkit_expose(e2e_tests PRIVATE tests/e2e)
target_compile_definitions(e2e_tests PRIVATE
  STASHKIT_EXE="$<TARGET_FILE:Stashkit>" STASHOFF_EXE="$<TARGET_FILE:Stashoff>"
  FAKE_QUILLBY_EXE="$<TARGET_FILE:FakeQuillby>")
add_dependencies(e2e_tests Stashkit Stashoff FakeQuillby)
stashkit_add_gtests(e2e_tests e2e RESOURCE_LOCK display)

# A stand-in for the browser: it only records that it was started.
add_executable(FakeQuillby WIN32 tests/e2e/fake_quillby_main.cpp)
target_link_libraries(FakeQuillby PRIVATE stashkit_win32_flags)
target_link_options(FakeQuillby PRIVATE -mwindows -municode)

# scripts/bench: a console driver that times Stashkit from outside. It is no test, so no
# ctest label.
stashkit_glob(BENCH_SOURCES tests/bench)
add_executable(stashkit_bench ${BENCH_SOURCES})
target_link_libraries(stashkit_bench PRIVATE stashkit_e2e_driver psapi)
stashkit_expose(stashkit_bench PRIVATE tests/bench)
target_link_options(stashkit_bench PRIVATE -municode)
add_dependencies(stashkit_bench Stashkit)

# scripts/kill-trials --restore: a console driver that ticks every row of the running Stashkit
# and starts its restore, or closes it. No test either.
add_executable(stashkit_kill_driver tests/kill/restore_driver_main.cpp)
target_link_libraries(stashkit_kill_driver PRIVATE stashkit_e2e_driver)
target_link_options(stashkit_kill_driver PRIVATE -municode)

# scripts/power-trials: one Stashkit session worked from outside (a /fromquil run, a start and
# close, a restore).
add_executable(stashkit_power_session tests/power/win32/power_session_main.cpp)
target_link_libraries(stashkit_power_session PRIVATE stashkit_e2e_driver)
target_link_options(stashkit_power_session PRIVATE -municode)
