# Run at link time (cmake -P) for an engine test executable: one ctest test
# per GoogleTest suite, read from --gtest_list_tests. Engine cases are many
# and short: a process each would spend more time starting than testing.
#   -D EXE=<executable> -D PREFIX=<name prefix> -D OUT=<file to write>
#   -D LAUNCHER=<command list before the executable> -D LABEL=<label>
#   -D TIMEOUT=<seconds> -D WORKDIR=<folder>
#   -D LONG_SUITES=<suites that run for many seconds, comma-separated>
# A link that has just ended can still be open for writing in a process that
# another build step forked at that moment ("Text file busy", status 126):
# that passes within moments, so the listing is tried again a few times.
foreach(try RANGE 1 5)
  execute_process(COMMAND ${LAUNCHER} "${EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKDIR}" TIMEOUT 120
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 126)
    break()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1)
endforeach()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the cases of ${EXE} failed (${status}):\n${listing}${errors}")
endif()
string(REPLACE "," ";" long "${LONG_SUITES}")
set(quoted "")
foreach(arg ${LAUNCHER} "${EXE}")
  string(APPEND quoted " [==[${arg}]==]")
endforeach()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    # ctest -j starts the tests of highest COST first; a short suite can
    # run beside a long one in any order.
    set(cost 1)
    list(FIND long "${suite}" at)
    if(at GREATER -1)
      set(cost 200)
    endif()
    string(APPEND script "add_test([==[${PREFIX}${suite}]==]${quoted} [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${PREFIX}${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]"
      " LABELS [==[${LABEL}]==] TIMEOUT ${TIMEOUT} COST ${cost})\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
