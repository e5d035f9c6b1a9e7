# The release: what `cmake --install` puts where, and the package CPack makes of it: a Debian
# package on Linux, a zip on Windows. The version lives in project(VERSION) alone.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME reelwright)
set(CPACK_PACKAGE_VENDOR "the Reelwright developers")
set(CPACK_PACKAGE_CONTACT
    "Reelwright maintainers <maintainers@users.noreply.c-seed-4d6aeb7c.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "record numbered QuakeWorld demos with one key")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
  # One folder: reelwright.exe, stripped, and a text for the player.
  install(TARGETS reelwright RUNTIME DESTINATION .)
  configure_file(${CMAKE_SOURCE_DIR}/app/win32/readme.txt.in ${CMAKE_BINARY_DIR}/README.txt
                 @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "reelwright-${PROJECT_VERSION}-windows-x64")
  include(CPack)
  return()
endif()

# The usual Unix folders under the prefix; the settings follow RLWT_SETTINGS_IN_USER_CONFIG.
set(RLWT_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/reelwright)
set(RLWT_ICONDIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(TARGETS reelwright rlwt-console RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES app/desktop/reelwright.svg DESTINATION ${RLWT_ICONDIR}/scalable/apps)
# Rendered from reelwright.svg (rsvg-convert -w N -h N), for desktops without an SVG loader.
foreach(size 16 32 48 256)
  install(FILES app/desktop/icons/reelwright-${size}.png
          DESTINATION ${RLWT_ICONDIR}/${size}x${size}/apps RENAME reelwright.png)
endforeach()
install(CODE "
  set(RLWT_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/app/desktop/reelwright.desktop.in\")
  set(RLWT_DESKTOP_WORK \"${CMAKE_BINARY_DIR}/desktop\")
  set(RLWT_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(RLWT_ICONDIR \"${RLWT_ICONDIR}/scalable/apps\")
  set(RLWT_APPLICATIONSDIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/install_desktop_entry.cmake\")
")

# The documentation as Debian keeps it: the copyright, the changelog compressed.
string(TIMESTAMP RLWT_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/app/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog
               @ONLY)
execute_process(COMMAND gzip -9n INPUT_FILE ${CMAKE_BINARY_DIR}/debian/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/debian/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES app/debian/copyright README.md ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${RLWT_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not games: those live in /usr/games, and this is a helper beside one.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The synopsis (CPACK_PACKAGE_DESCRIPTION_SUMMARY) goes before it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Reelwright runs beside a QuakeWorld game client and lets the player record
numbered demos with one key. The game console drives it with its packet
command, sent to localhost:21000; Reelwright answers in the console, keeps a
demo counter, writes the two console scripts that make one key start and stop
recording, rings an alarm and tells the time.")
# dpkg-shlibdeps names the libraries; Qt's platform plugins are loaded, not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
