# Installing and packaging the desktop game: `cmake --install` and `cpack -G DEB`.
#   games/tilepop                               the game; it finds ../share/tilepop relative to itself
#   share/tilepop/                              the runtime resource folder the build wrote
#   share/applications/<app id>.desktop         the menu entry
#   share/metainfo/<app id>.metainfo.xml        the AppStream entry
#   share/icons/hicolor/<N>x<N>/apps/tilepop.png  icons drawn by the art pipeline (tools/assets/build_icons.py)
#   share/man/man6/tilepop.6                    the manual page, made from --help and --version by help2man
# Names of makers and places are settings (cache variables below), not text of the files.
include(GNUInstallDirs)

set(TILEPOP_APP_ID "io.tilepop.Tilepop" CACHE STRING "The game's reverse-DNS application id")
set(TILEPOP_DEVELOPER "The tilepop developers" CACHE STRING "Who makes the game (metainfo, package)")
set(TILEPOP_MAINTAINER "The tilepop developers <tilepop@localhost>" CACHE STRING "The package's maintainer")
set(TILEPOP_HOMEPAGE "https://tilepop.invalid" CACHE STRING "The game's home page (metainfo, package)")
string(TIMESTAMP tilepop_release_date "%Y-%m-%d" UTC)  # honours SOURCE_DATE_EPOCH
set(TILEPOP_RELEASE_DATE "${tilepop_release_date}" CACHE STRING "The release date in the metainfo")

set(packaging_out "${CMAKE_BINARY_DIR}/packaging")
configure_file("${PROJECT_SOURCE_DIR}/packaging/tilepop.desktop.in" "${packaging_out}/${TILEPOP_APP_ID}.desktop" COPYONLY)
configure_file("${PROJECT_SOURCE_DIR}/packaging/metainfo.xml.in" "${packaging_out}/${TILEPOP_APP_ID}.metainfo.xml" @ONLY)

# Icons, drawn from the board art.
set(icon_sizes 16 22 24 32 48 64 128 256)
set(icon_files "")
foreach(size ${icon_sizes})
  list(APPEND icon_files "${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/tilepop.png")
endforeach()
file(GLOB icon_art CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/art/*.py")
add_custom_command(OUTPUT ${icon_files}
  COMMAND "${PROJECT_ASSET_PYTHON}" -B "${PROJECT_SOURCE_DIR}/tools/assets/build_icons.py"
          --art "${PROJECT_SOURCE_DIR}/resources/art" --out "${CMAKE_BINARY_DIR}/icons"
  DEPENDS "${PROJECT_SOURCE_DIR}/tools/assets/build_icons.py" ${icon_art}
  COMMENT "Drawing the application icons"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${icon_files})

# The manual page, from the game's own --help and --version.
find_program(HELP2MAN help2man REQUIRED)
set(man_page "${packaging_out}/tilepop.6")
add_custom_command(OUTPUT "${man_page}"
  COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0
          "${HELP2MAN}" --no-info --section=6 --name=tap-to-clear\ puzzle\ game --output=${man_page}
          $<TARGET_FILE:tilepop>
  DEPENDS tilepop
  COMMENT "Writing the manual page"
  VERBATIM)
add_custom_target(man_page ALL DEPENDS "${man_page}")

install(TARGETS tilepop RUNTIME DESTINATION games)
install(DIRECTORY "${CMAKE_BINARY_DIR}/resources/" DESTINATION "${CMAKE_INSTALL_DATADIR}/tilepop")
install(DIRECTORY "${CMAKE_BINARY_DIR}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES "${packaging_out}/${TILEPOP_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${packaging_out}/${TILEPOP_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${man_page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# The Debian package; its dependencies come from the shared libraries the game links (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME tilepop)
set(CPACK_PACKAGE_VENDOR "${TILEPOP_DEVELOPER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tap-to-clear puzzle game")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TILEPOP_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TILEPOP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)  # quick to build in the package test
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
include(CPack)
