# Every *.cpp of a test folder becomes one GoogleTest executable linked with all project libraries.
find_package(GTest REQUIRED)
include(GoogleTest)

set(PROJECT_ALL_LIBRARIES game vvframework engine)
if(TARGET tilepop_desktop)
  list(PREPEND PROJECT_ALL_LIBRARIES tilepop_desktop)
endif()
if(TARGET play)
  list(PREPEND PROJECT_ALL_LIBRARIES play)
endif()
if(TARGET engine_sdl)
  list(APPEND PROJECT_ALL_LIBRARIES engine_sdl)
endif()

function(project_add_test_folder dir prefix)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(source ${sources})
    get_filename_component(stem "${source}" NAME_WE)
    set(target "${prefix}_${stem}")
    add_executable(${target} "${source}")
    target_link_libraries(${target} PRIVATE ${PROJECT_ALL_LIBRARIES} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${target} PRIVATE PROJECT_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
      PROJECT_RESOURCES_DIR="${CMAKE_BINARY_DIR}/resources" PROJECT_MANIFEST_DIR="${PROJECT_SOURCE_DIR}/resources/manifest")
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  endforeach()
endfunction()
