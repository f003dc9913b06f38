# cmake -DTOOL=... -DPYTHON=... -DSOURCE=<project> -DFILE=edited.tmx -DLEVEL=N -DWORK=dir -P expect_import.cmake
# A level edited in Tiled comes back: imports FILE into a copy of the level data, writes the levels again
# from that copy and fails unless the level reads (leveltool print, file name aside) as FILE does.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tiled")
configure_file("${SOURCE}/resources/levels/levels.json" "${WORK}/levels.json" COPYONLY)
execute_process(COMMAND "${TOOL}" import "${FILE}" --level ${LEVEL} --data "${WORK}/levels.json"
                OUTPUT_VARIABLE imported RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "import: exit status ${status}:\n${imported}")
endif()
execute_process(COMMAND "${PYTHON}" -B "${SOURCE}/tools/assets/levels.py" --data "${WORK}/levels.json"
                        --tileset "${SOURCE}/resources/levels/tilepop.tsx" --out "${WORK}/tiled"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "levels.py: exit status ${status}")
endif()
execute_process(COMMAND "${TOOL}" print "${FILE}" OUTPUT_VARIABLE edited)
execute_process(COMMAND "${TOOL}" print "${WORK}/tiled/TiledMap${LEVEL}.tmx" OUTPUT_VARIABLE built)
# The first line names the file: compare what follows it.
foreach(text edited built)
  string(FIND "${${text}}" "\n" end)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${${text}}" ${end} -1 ${text})
endforeach()
if(edited STREQUAL "" OR NOT edited STREQUAL built)
  message(FATAL_ERROR "the built level differs from the edited one:\n${edited}\n---\n${built}")
endif()
