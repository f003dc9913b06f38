# Builds the game's sounds, particle effects and bitmap fonts from their sources in resources/ into
# ${CMAKE_BINARY_DIR}/resources (music/, parts/, fonts/ and the root), with one command per output so
# that only what changed is rebuilt. Review reports go to ${CMAKE_BINARY_DIR}/media_report/.
# Needs python3 with numpy and PIL, sox and lame (scripts/setup.sh installs them).
# Targets: resources_media (ALL), media_preview (review sheets, on demand); test media_resources.
include_guard(GLOBAL)

set(MEDIA_SOURCES "${CMAKE_CURRENT_LIST_DIR}")
set(MEDIA_TOOLS "${PROJECT_SOURCE_DIR}/tools/assets")
set(MEDIA_OUT "${CMAKE_BINARY_DIR}/resources")
set(MEDIA_REPORT "${CMAKE_BINARY_DIR}/media_report")

# Debian's python3 carries python3-numpy and python3-pil; a python3 found first on PATH (a virtual
# environment, pyenv) may not, so the system one is preferred.
find_program(PROJECT_MEDIA_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(PROJECT_MEDIA_PYTHON NAMES python3 REQUIRED)
execute_process(COMMAND "${PROJECT_MEDIA_PYTHON}" -c "import numpy, PIL" RESULT_VARIABLE media_python_ok
                OUTPUT_QUIET ERROR_QUIET)
if(NOT media_python_ok EQUAL 0)
  message(FATAL_ERROR "${PROJECT_MEDIA_PYTHON} lacks numpy or PIL: run scripts/setup.sh "
                      "(python3-numpy, python3-pil) or set PROJECT_MEDIA_PYTHON")
endif()
find_program(PROJECT_MEDIA_SOX sox REQUIRED)
find_program(PROJECT_MEDIA_LAME lame REQUIRED)

set(media_python "${PROJECT_MEDIA_PYTHON}" -B)
set(media_outputs "")

# Sounds: resources/sounds/<folder>/<name>.json -> resources/<folder>/<name> (.wav or .mp3).
set(media_synth_code "${MEDIA_TOOLS}/sounds.py" "${MEDIA_TOOLS}/media_synth.py" "${MEDIA_TOOLS}/media_loudness.py")
set(media_instruments "${MEDIA_SOURCES}/sounds/instruments.json")
file(GLOB_RECURSE media_sound_recipes CONFIGURE_DEPENDS
     "${MEDIA_SOURCES}/sounds/*.wav.json" "${MEDIA_SOURCES}/sounds/*.mp3.json")
set(media_sound_reports "")
foreach(recipe IN LISTS media_sound_recipes)
  file(RELATIVE_PATH rel "${MEDIA_SOURCES}/sounds" "${recipe}")
  string(REGEX REPLACE "\\.json$" "" rel "${rel}")
  get_filename_component(name "${rel}" NAME)
  set(output "${MEDIA_OUT}/${rel}")
  set(report "${MEDIA_REPORT}/sounds/${name}.txt")
  add_custom_command(
    OUTPUT "${output}" "${report}"
    COMMAND ${media_python} "${MEDIA_TOOLS}/sounds.py" "${recipe}" "${output}" "${report}" "${media_instruments}"
    DEPENDS "${recipe}" "${media_instruments}" ${media_synth_code}
    COMMENT "Synthesising ${rel}"
    VERBATIM)
  list(APPEND media_outputs "${output}")
  list(APPEND media_sound_reports "${report}")
endforeach()
add_custom_command(
  OUTPUT "${MEDIA_REPORT}/sounds.txt"
  COMMAND ${media_python} "${MEDIA_TOOLS}/sounds.py" --summary "${MEDIA_REPORT}/sounds.txt" ${media_sound_reports}
  DEPENDS ${media_sound_reports} "${MEDIA_TOOLS}/sounds.py"
  COMMENT "Writing the sound report"
  VERBATIM)
list(APPEND media_outputs "${MEDIA_REPORT}/sounds.txt")

# Particle textures: resources/particles/textures/<name>.png.json -> resources/parts/<name>.png.
set(media_particle_code "${MEDIA_TOOLS}/particles.py" "${MEDIA_TOOLS}/media_draw.py")
file(GLOB media_texture_recipes CONFIGURE_DEPENDS "${MEDIA_SOURCES}/particles/textures/*.png.json")
set(media_textures "")
foreach(recipe IN LISTS media_texture_recipes)
  get_filename_component(name "${recipe}" NAME)
  string(REGEX REPLACE "\\.json$" "" name "${name}")
  add_custom_command(
    OUTPUT "${MEDIA_OUT}/parts/${name}"
    COMMAND ${media_python} "${MEDIA_TOOLS}/particles.py" texture "${recipe}" "${MEDIA_OUT}/parts/${name}"
    DEPENDS "${recipe}" ${media_particle_code}
    COMMENT "Drawing parts/${name}"
    VERBATIM)
  list(APPEND media_textures "${MEDIA_OUT}/parts/${name}")
endforeach()

# Particle effects: resources/particles/<name>.json -> resources/parts/<name>.plist. Each embeds its
# texture, so it depends on the textures (which one is named inside the source).
file(GLOB media_effects CONFIGURE_DEPENDS "${MEDIA_SOURCES}/particles/*.json")
foreach(source IN LISTS media_effects)
  get_filename_component(name "${source}" NAME_WE)
  add_custom_command(
    OUTPUT "${MEDIA_OUT}/parts/${name}.plist"
    COMMAND ${media_python} "${MEDIA_TOOLS}/particles.py" effect "${source}" "${MEDIA_OUT}/parts/${name}.plist"
            "${MEDIA_OUT}/parts"
    DEPENDS "${source}" ${media_textures} ${media_particle_code}
    COMMENT "Writing parts/${name}.plist"
    VERBATIM)
  list(APPEND media_outputs "${MEDIA_OUT}/parts/${name}.plist")
endforeach()
list(APPEND media_outputs ${media_textures})

# Bitmap fonts: resources/fonts/<style>.json -> resources/fonts/<style>.fnt + <style>.png.
file(GLOB media_font_styles CONFIGURE_DEPENDS "${MEDIA_SOURCES}/fonts/*.json")
foreach(style IN LISTS media_font_styles)
  get_filename_component(name "${style}" NAME_WE)
  add_custom_command(
    OUTPUT "${MEDIA_OUT}/fonts/${name}.fnt" "${MEDIA_OUT}/fonts/${name}.png"
    COMMAND ${media_python} "${MEDIA_TOOLS}/bmfont.py" "${style}" "${MEDIA_OUT}/fonts/${name}.fnt"
    DEPENDS "${style}" "${MEDIA_TOOLS}/bmfont.py"
    COMMENT "Generating fonts/${name}.fnt"
    VERBATIM)
  list(APPEND media_outputs "${MEDIA_OUT}/fonts/${name}.fnt" "${MEDIA_OUT}/fonts/${name}.png")
endforeach()

add_custom_target(resources_media ALL DEPENDS ${media_outputs})

add_custom_target(media_preview
  COMMAND ${media_python} "${MEDIA_TOOLS}/media_preview.py" "${MEDIA_OUT}" "${MEDIA_REPORT}/preview"
  COMMENT "Drawing review sheets into ${MEDIA_REPORT}/preview"
  VERBATIM)
add_dependencies(media_preview resources_media)

if(PROJECT_BUILD_TESTS)
  add_test(NAME media_resources
           COMMAND ${media_python} "${MEDIA_TOOLS}/media_check.py" "${MEDIA_OUT}" "${MEDIA_SOURCES}")
  add_test(NAME media_check_catches_faults
           COMMAND ${media_python} "${MEDIA_TOOLS}/media_check_test.py")
endif()
