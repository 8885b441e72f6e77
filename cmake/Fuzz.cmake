# One libFuzzer program per tests/fuzz/*_fuzz.cpp, with the code it reads built for coverage
# and under AddressSanitizer and UBSan. scripts/fuzz configures this with clang.
set(fuzz_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
target_compile_options(stashkit_flags INTERFACE -fsanitize=fuzzer-no-link ${fuzz_sanitizers})
target_link_options(stashkit_flags INTERFACE ${fuzz_sanitizers})

file(GLOB fuzz_targets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(source IN LISTS fuzz_targets)
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE stashkit_test_support)
  stashkit_expose(${name} PRIVATE tests/fuzz)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endforeach()
