# Install rules and the Debian package (included from the top-level CMakeLists.txt).
#
#   bin/vantrel                                the program
#   share/man/man1/vantrel.1                   the man page (vantrel.1.gz in the .deb)
#   share/vantrel/Vantrel.HLP, vantrel.ini     the manual that --manual opens, and its colours
#   share/doc/vantrel/README.md
#   share/bash-completion/completions/vantrel
#
# `make install` runs `cmake --install build --prefix $(PREFIX)` with DESTDIR; `make deb` runs
# CPack's DEB generator, which installs the same files under /usr.

include(GNUInstallDirs)

set(VANTREL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/vantrel)

# --manual looks for the manual relative to the running program, so any prefix finds its own
# copy. The path from bin/ to share/vantrel/ is fixed here from the install directories.
file(RELATIVE_PATH VANTREL_DATA_FROM_BIN
  "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/vantrel")
target_compile_definitions(forms PRIVATE VANTREL_DATA_FROM_BIN="${VANTREL_DATA_FROM_BIN}")

install(TARGETS vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/vantrel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES examples/Vantrel.HLP examples/vantrel.ini DESTINATION ${VANTREL_DATA_DIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/vantrel.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vantrel)

# The Debian package: `make deb`, or `cpack -G DEB` in the build directory.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vantrel developers")
set(CPACK_PACKAGE_CONTACT "The Vantrel developers <vantrel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen hypertext help viewer for the text terminal")
# The summary above is the first line of the Debian description; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vantrel shows a help file of named topics in a window with a row of buttons,
a scrolling text area and cross-references that are followed with the
keyboard or the mouse. It searches topic names and the whole text, keeps a
history of the topics shown and copies text to the terminal's clipboard.
Command-line modes find text, check, list and print the topics of a help
file, and build one from UTF-8 source, without a terminal.
.
The package holds the program, its manual (vantrel --manual), the man page
and the bash completion.")
set(CPACK_DEBIAN_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps works out the libraries the binary needs, with their versions.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Debian's place for man pages is gzip-compressed: done in the staging directory.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/deb_staging.cmake)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build[^/]*/" "/bench/data/")
include(CPack)
