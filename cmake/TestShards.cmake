# Runs a GoogleTest program as a few CTest tests, each one process over a shard of its tests
# (GoogleTest's GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX), instead of one process per test.
# A failing shard's output names the failing tests. The shards are listed when ctest starts,
# from the program's own test list, and listed again only when the program changed.

set(GLIMMERFOLK_TEST_SHARDS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestShardsList.cmake)

# glimmerfolk_test_shards(<target> TESTS_PER_SHARD <n> HANG_SECONDS <s> [ENVIRONMENT <var=value>...])
function(glimmerfolk_test_shards target)
  cmake_parse_arguments(ARG "" "TESTS_PER_SHARD;HANG_SECONDS" "ENVIRONMENT" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  string(CONCAT content
    "if(EXISTS \"$<TARGET_FILE:${target}>\")\n"
    "  if(NOT EXISTS \"${base}_shards.cmake\" OR\n"
    "     NOT \"${base}_shards.cmake\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR\n"
    "     NOT \"${base}_shards.cmake\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    set(GLIMMERFOLK_SHARD_PROGRAM [==[$<TARGET_FILE:${target}>]==])\n"
    "    set(GLIMMERFOLK_SHARD_NAME [==[${target}]==])\n"
    "    set(GLIMMERFOLK_SHARD_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "    set(GLIMMERFOLK_SHARD_OUTPUT [==[${base}_shards.cmake]==])\n"
    "    set(GLIMMERFOLK_SHARD_SIZE ${ARG_TESTS_PER_SHARD})\n"
    "    set(GLIMMERFOLK_SHARD_HANG_SECONDS ${ARG_HANG_SECONDS})\n"
    "    set(GLIMMERFOLK_SHARD_ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n"
    "    include(\"${GLIMMERFOLK_TEST_SHARDS_SCRIPT}\")\n"
    "  endif()\n"
    "  include(\"${base}_shards.cmake\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
