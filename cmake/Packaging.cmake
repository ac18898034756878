# The Debian package (cpack -G DEB in a build folder): the reader in /usr/bin, the demo
# book under /usr/share/gloamwick/book, where the reader looks first when no --book is
# given, a desktop entry and its icon. Dependencies come from the shared libraries the
# binary links (dpkg-shlibdeps).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/book/ DESTINATION ${CMAKE_INSTALL_DATADIR}/gloamwick/book)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/gloamwick.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/gloamwick.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gloamwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive horror story book")
set(CPACK_PACKAGE_DESCRIPTION
    "You are the lead character: turn illustrated pages with a finger, choose your way at ten forks, \
die on six pages, and lay the device on its side to see the map of the story so far.")
set(CPACK_PACKAGE_CONTACT "Gloamwick maintainers <gloamwick@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# cpack packs what is built; it must not start a build of everything (the suite runs it).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
include(CPack)
