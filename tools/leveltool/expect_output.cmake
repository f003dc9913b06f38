# cmake -DTOOL=... -DARGS=a;b -DEXPECTED=file -DSTATUS=n -P expect_output.cmake
# Runs TOOL with ARGS in the current directory and fails unless its standard output equals the file
# EXPECTED and its exit status is STATUS.
execute_process(COMMAND "${TOOL}" ${ARGS} OUTPUT_VARIABLE output RESULT_VARIABLE status)
file(READ "${EXPECTED}" expected)
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}; output:\n${output}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "output differs from ${EXPECTED}:\n${output}")
endif()
