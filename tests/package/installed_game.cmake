# The Debian package as a user gets it: built by CPack from this build, unpacked with dpkg -x into a
# scratch root outside the build, and the installed game run offscreen to a screenshot from a folder
# outside the build, with no hint where its resources are (it finds ../share/tilepop itself).
# -DBUILD_DIR=<the build folder> -DCPACK=<cpack>
set(scratch "$ENV{TMPDIR}")
if(NOT scratch)
  set(scratch /tmp)
endif()
string(RANDOM LENGTH 10 suffix)
set(scratch "${scratch}/tilepop-package-${suffix}")
file(MAKE_DIRECTORY "${scratch}/root" "${scratch}/home" "${scratch}/run")

function(fail message)
  file(REMOVE_RECURSE "${scratch}")
  message(FATAL_ERROR "${message}")
endfunction()

execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${scratch}/package"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB debs "${scratch}/package/*.deb")
if(NOT status EQUAL 0 OR NOT debs)
  fail("cpack failed (${status}):\n${out}\n${err}")
endif()
list(GET debs 0 deb)
execute_process(COMMAND dpkg-deb --field "${deb}" Depends OUTPUT_VARIABLE depends)
message(STATUS "package ${deb}\nDepends: ${depends}")
if(NOT depends MATCHES "libsdl2")
  fail("the package declares no dependency on SDL2: '${depends}'")
endif()
execute_process(COMMAND dpkg -x "${deb}" "${scratch}/root" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("dpkg -x failed")
endif()
foreach(file usr/games/tilepop usr/share/tilepop/vvfiles.dat usr/share/man/man6/tilepop.6
             usr/share/icons/hicolor/256x256/apps/tilepop.png)
  if(NOT EXISTS "${scratch}/root/${file}")
    fail("the package lacks ${file}")
  endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=TILEPOP_RESOURCES "HOME=${scratch}/home"
                        "XDG_DATA_HOME=${scratch}/home/data" "XDG_CONFIG_HOME=${scratch}/home/config"
                        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                        "${scratch}/root/usr/games/tilepop" --headless --level=3 --frames 240
                        --screenshot shot.png
                WORKING_DIRECTORY "${scratch}/run" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(SIZE "${scratch}/run/shot.png" size)
if(NOT status EQUAL 0 OR NOT size GREATER 10000)
  fail("the installed game did not write its screenshot (${status}, ${size} bytes):\n${out}\n${err}")
endif()
message(STATUS "${out}")
file(REMOVE_RECURSE "${scratch}")
