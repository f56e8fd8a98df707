# Run by ctest (see TestShards.cmake): lists the program's tests and writes one add_test per
# shard to GLIMMERFOLK_SHARD_OUTPUT. A shard's time-out allows every test in it the hang limit,
# and one limit more for the program's start and end, so the program's hang guard, which says
# where a test was, stops a hung test before ctest stops the shard. Until ctest has timed them
# (a fresh build), shards start in order of their time-outs, longest first: a long shard
# started among the last would leave the other cores idle while it ends the run.

execute_process(COMMAND "${GLIMMERFOLK_SHARD_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${GLIMMERFOLK_SHARD_DIR}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GLIMMERFOLK_SHARD_NAME}: listing its tests failed (${status})\n${listing}")
endif()

# Test lines are indented; suite lines are not.
string(REGEX MATCHALL "\n  [^\n]+" tests "\n${listing}")
list(LENGTH tests count)
math(EXPR shards "(${count} + ${GLIMMERFOLK_SHARD_SIZE} - 1) / ${GLIMMERFOLK_SHARD_SIZE}")
if(shards EQUAL 0)
  set(shards 1)
endif()
math(EXPR per_shard "(${count} + ${shards} - 1) / ${shards}")
# A test's hang guard stops it after its limit of processor time, or five limits of wall time when
# it stands still; the shard's wall-time limit leaves room for every test to reach the latter.
math(EXPR timeout "(${per_shard} + 1) * 5 * ${GLIMMERFOLK_SHARD_HANG_SECONDS}")

set(script "")
math(EXPR last "${shards} - 1")
foreach(index RANGE ${last})
  set(name "${GLIMMERFOLK_SHARD_NAME}.${index}")
  set(environment "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${index}"
    "GLIMMERFOLK_TEST_HANG_SECONDS=${GLIMMERFOLK_SHARD_HANG_SECONDS}" ${GLIMMERFOLK_SHARD_ENVIRONMENT})
  string(APPEND script "add_test([==[${name}]==] [==[${GLIMMERFOLK_SHARD_PROGRAM}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${GLIMMERFOLK_SHARD_DIR}]==]"
    " TIMEOUT ${timeout} COST ${timeout} ENVIRONMENT [==[${environment}]==] LABELS [==[${GLIMMERFOLK_SHARD_NAME}]==])\n")
endforeach()
file(WRITE "${GLIMMERFOLK_SHARD_OUTPUT}" "${script}")
