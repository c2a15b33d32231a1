# Shared build helpers: warnings, sanitizers, test registration.

if(QRV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QRV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

set(QRV_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/..")

# Our own code builds warning-free; third-party headers come in as system includes.
function(qrv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports false -Wrestrict errors on std::string at -O3 (GCC PR 105329).
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# The environment every test process gets: offscreen Qt, sanitizer settings.
set(QRV_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0"
    "LSAN_OPTIONS=suppressions=${QRV_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "QRV_BIN_DIR=${CMAKE_BINARY_DIR}/bin")

# qrv_test(<name> SOURCES ... [LIBS ...] [LABELS ...])
# One GoogleTest executable; each test case becomes its own CTest entry so they run in parallel.
function(qrv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  qrv_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${name}_TESTS)
  # The environment is a list, which the discovery's PROPERTIES cannot carry (it keeps only the
  # first entry): a script run after the discovered tests are known sets it on each of them.
  set(props_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  file(WRITE "${props_file}"
       "foreach(test_name IN LISTS ${name}_TESTS)\n"
       "  set_tests_properties(\"\${test_name}\" PROPERTIES\n"
       "    ENVIRONMENT [==[${QRV_TEST_ENVIRONMENT}]==]\n"
       "    LABELS [==[${T_LABELS}]==])\n"
       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${props_file}")
endfunction()

# qrv_benchmark(<name> SOURCES ... [LIBS ...]) — Google Benchmark executables, never run by ctest.
function(qrv_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  qrv_warnings(${name})
endfunction()

# qrv_fuzzer(<name> SOURCES ... [LIBS ...]) — libFuzzer targets, only in the fuzz build.
function(qrv_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT QRV_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  qrv_warnings(${name})
endfunction()
