# The Debian package, made by cpack from a build folder (scripts/package does the whole of it):
#   cpack -G DEB      ->  tavrel-33_<version>_<arch>.deb
# Name and version come from the project's one version (TAVREL_VERSION); the run-time dependencies
# come from the shared libraries the program links (dpkg-shlibdeps), plus what it loads without
# linking: Qt's platform plugins and a font with Hebrew letters.
include(GNUInstallDirs)

# Manual page, Debian changelog and copyright: configured with the version, compressed as Debian
# wants them (gzip -9n: no name, no time stamp, so the package is reproducible).
set(TAVREL_PKG_DIR ${CMAKE_BINARY_DIR}/package-files)
configure_file(${PROJECT_SOURCE_DIR}/data/tavrel-33.1 ${TAVREL_PKG_DIR}/tavrel-33.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${TAVREL_PKG_DIR}/changelog @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${TAVREL_PKG_DIR}/tavrel-33.1.gz ${TAVREL_PKG_DIR}/changelog.gz
  COMMAND ${GZIP} -9nkf tavrel-33.1 changelog
  DEPENDS ${TAVREL_PKG_DIR}/tavrel-33.1 ${TAVREL_PKG_DIR}/changelog
  WORKING_DIRECTORY ${TAVREL_PKG_DIR} VERBATIM)
add_custom_target(tavrel_package_files ALL
  DEPENDS ${TAVREL_PKG_DIR}/tavrel-33.1.gz ${TAVREL_PKG_DIR}/changelog.gz)
install(FILES ${TAVREL_PKG_DIR}/tavrel-33.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TAVREL_PKG_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/data/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavrel-33)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrel-33)
set(CPACK_PACKAGE_VERSION ${TAVREL_VERSION})
set(CPACK_PACKAGE_VENDOR Korvane)
set(CPACK_PACKAGE_CONTACT "Korvane <packages@korvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for one volume of a Hebrew book")
set(CPACK_PACKAGE_DESCRIPTION "\
Tavrel - 33 shows the 47 articles of a Hebrew companion to the book of
Numbers, one at a time, right to left, in a font of the reader's choice.
It opens on the article of this week's Torah portion, by the Israel or the
diaspora schedule, follows links and back links, keeps bookmarks, searches
the whole volume with wildcards, and copies or prints an article.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.korvane.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-culmus | fonts-dejavu-core")
# Qt's own translations give the message boxes' standard buttons in the interface's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
