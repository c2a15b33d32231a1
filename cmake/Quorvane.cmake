# Shared build helpers: warnings, sanitizers, test registration.

if(QRV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizers' per-check data hold millions of pointers; in a position-independent executable
  # the loader relocates each of them at every start, a third of a short test's run. Programs link
  # at a fixed address instead (libraries stay position-independent).
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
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

# The shared main() of the test executables sets the environment every test process needs
# (offscreen Qt, sanitizer options, QRV_BIN_DIR) and hands it on to the programs tests start.
if(NOT QRV_ONLY_FUZZ)
  add_library(qrv_test_main STATIC "${CMAKE_CURRENT_LIST_DIR}/QrvTestMain.cpp")
  target_link_libraries(qrv_test_main PUBLIC GTest::gtest GTest::gmock)
  target_compile_definitions(qrv_test_main PRIVATE
    QRV_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    QRV_LSAN_SUPPRESSIONS="${QRV_SOURCE_DIR}/scripts/lsan.supp")
  qrv_warnings(qrv_test_main)

  # One precompiled header for every test executable: made once, not once per executable.
  add_library(qrv_test_pch OBJECT "${CMAKE_CURRENT_LIST_DIR}/pch/TestPch.cpp")
  target_link_libraries(qrv_test_pch PUBLIC GTest::gtest GTest::gmock)
  target_precompile_headers(qrv_test_pch PRIVATE "${QRV_SOURCE_DIR}/cmake/pch/TestHeaders.h")
  qrv_warnings(qrv_test_pch)
endif()

# qrv_test(<name> SOURCES ... [LIBS ...] [LABELS <label>])
# One GoogleTest executable; each of its test suites becomes a CTest entry, so that suites run in
# parallel. ctest hands them a single label only.
function(qrv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} qrv_test_main)
  target_precompile_headers(${name} REUSE_FROM qrv_test_pch)
  # GCC refuses a header precompiled with another code model: every test compiles as the Qt ones
  # must (-fPIC, which Qt's targets add), as the shared header's object library does.
  target_compile_options(${name} PRIVATE -fPIC)
  if(QRV_UNITY_TESTS)
    # Test files compile mostly the same GoogleTest templates: four per compiler run halves the
    # tests' share of a clean build. Helpers in a file's unnamed namespace need unique names.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 4)
  endif()
  qrv_warnings(${name})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
     AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    # GCC 12's optimiser reports "literal" + std::string as an out-of-bounds memcpy (GCC PR
    # 105651); tests build such strings everywhere. Product code keeps the warnings.
    target_compile_options(${name} PRIVATE -Wno-stringop-overflow -Wno-array-bounds)
  endif()
  set(label "")
  if(T_LABELS)
    list(GET T_LABELS 0 label)
  endif()
  # ctest lists the executable's suites when it runs (QrvTestSuites.cmake): one entry per suite.
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(QRV_SUITES_NAME \"${name}\")
set(QRV_SUITES_EXE \"$<TARGET_FILE:${name}>\")
set(QRV_SUITES_LABEL \"${label}\")
set(QRV_SUITES_LIST \"${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.txt\")
include(\"${QRV_SOURCE_DIR}/cmake/QrvTestSuites.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# qrv_benchmark(<name> SOURCES ... [LIBS ...]) — Google Benchmark executables, never run by ctest.
function(qrv_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${QRV_SOURCE_DIR}/bench)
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
