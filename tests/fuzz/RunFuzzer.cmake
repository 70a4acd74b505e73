# One harness for the test command: a short fixed time from the seeds, in a
# scratch corpus emptied first, so that the time stays the same however long
# the harness has been run before (the longer runs keep their corpus in
# corpus/). A failing input is written under ARTIFACTS.
#   cmake -DFUZZER=prog -DSECONDS=n -DWORK=dir -DSEEDS=dir -DARTIFACTS=prefix -P RunFuzzer.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
          -artifact_prefix=${ARTIFACTS} ${WORK} ${SEEDS}
  RESULT_VARIABLE result)
file(REMOVE_RECURSE ${WORK})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}): the input is in ${ARTIFACTS}*")
endif()
