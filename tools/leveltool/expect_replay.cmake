# cmake -DTOOL=... -DARGS=a;b -DRECORD=file -P expect_replay.cmake
# Plays with TOOL play ARGS --record RECORD, then replays RECORD, and fails unless both runs exit with 0
# and print the same lines.
execute_process(COMMAND "${TOOL}" play ${ARGS} --record "${RECORD}" OUTPUT_VARIABLE played RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "play: exit status ${status}; output:\n${played}")
endif()
execute_process(COMMAND "${TOOL}" play --replay "${RECORD}" OUTPUT_VARIABLE replayed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "replay: exit status ${status}; output:\n${replayed}")
endif()
if(played STREQUAL "" OR NOT played STREQUAL replayed)
  message(FATAL_ERROR "the replay differs from the game played:\n${played}\n---\n${replayed}")
endif()
