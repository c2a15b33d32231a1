# Run by ctest (from the build folder's CTestTestfile) for one GoogleTest executable: registers one
# ctest entry per test suite, run as one process with --gtest_filter=<suite>.*.
#
# A process per suite rather than per test: each sanitized process spends a third of a second
# starting (relocations, the sanitizers' set-up) and ending (the leak scan), which was half of the
# whole test run's CPU time. Suites still run in parallel.
#
# The list is read from the executable once and kept next to it until the executable changes.
# Variables set by the including file: QRV_SUITES_NAME, QRV_SUITES_EXE, QRV_SUITES_LABEL,
# QRV_SUITES_LIST.

if(NOT EXISTS "${QRV_SUITES_EXE}")
  # Not built yet: a placeholder that fails and says so, as a missing test program should.
  add_test("${QRV_SUITES_NAME}_NOT_BUILT" "${QRV_SUITES_NAME}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${QRV_SUITES_LIST}" OR "${QRV_SUITES_EXE}" IS_NEWER_THAN "${QRV_SUITES_LIST}")
  execute_process(
    COMMAND "${QRV_SUITES_EXE}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${QRV_SUITES_EXE} --gtest_list_tests failed (${status}):\n${errors}")
  endif()
  # Parameterised cases print by name: a case listed by its index with its parameter as raw bytes
  # has neither a name nor a PrintTo for its type.
  if(listing MATCHES "\n *([^ \n]*/[0-9]+  # GetParam\\(\\) = [^\n]*byte object)")
    message(FATAL_ERROR "${QRV_SUITES_NAME}: a parameterised case without a name: ${CMAKE_MATCH_1}")
  endif()
  # Suite lines start in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ...").
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  file(WRITE "${QRV_SUITES_LIST}" "${suites}")
endif()

file(READ "${QRV_SUITES_LIST}" suites)
foreach(suite IN LISTS suites)
  add_test("${suite}" "${QRV_SUITES_EXE}" "--gtest_filter=${suite}.*")
  if(QRV_SUITES_LABEL)
    set_tests_properties("${suite}" PROPERTIES LABELS "${QRV_SUITES_LABEL}")
  endif()
endforeach()
