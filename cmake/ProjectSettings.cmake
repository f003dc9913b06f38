# Warnings, sanitizers, the helper that declares one project library from a source folder, and the one
# that hands an executable to the test that runs it.

add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wold-style-cast
  -Woverloaded-virtual -Wimplicit-fallthrough -Wno-missing-field-initializers
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(PROJECT_SANITIZE)
  target_compile_options(project_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()

# project_library(NAME DIR [EXCLUDE regex] [DEPS ...]): a static library of every .cpp below DIR.
function(project_library name dir)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC project_options ${ARG_DEPS})
  else()
    # A layer whose first sources have not landed yet is headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE project_options ${ARG_DEPS})
  endif()
endfunction()

# project_test_runs_executable(TEST EXECUTABLE MACRO): the test executable TEST runs the program
# EXECUTABLE, whose path it gets as the macro MACRO; EXECUTABLE is built first. Test targets are declared
# last (tests/), so the wiring waits until the whole project has been read; without tests it does nothing.
function(project_test_runs_executable test executable macro)
  # A deferred call reads its arguments when it runs, so the values are written into it now.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL
    project_wire_executable_test [[${test}]] [[${executable}]] [[${macro}]])")
endfunction()

function(project_wire_executable_test test executable macro)
  if(TARGET ${test})
    target_compile_definitions(${test} PRIVATE ${macro}="$<TARGET_FILE:${executable}>")
    add_dependencies(${test} ${executable})
  endif()
endfunction()
