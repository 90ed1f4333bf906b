# Installation and the Debian package. What ships is installed read-only: the binary in bin/,
# the templates, layouts, factory copies, icons, news and help in share/omra/ (the binary finds
# them as ../share/omra), the desktop entry, its icons and the AppStream metadata. The user's
# data live in the program folder the user chooses (see src/shell/program_location.h).
# "scripts/package" makes the package with CPack; nothing here runs in an ordinary build.
include(GNUInstallDirs)

install(TARGETS omra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# omra_install_shipped(FILE...): files of the build's program folder, at the same place below
# share/omra.
function(omra_install_shipped)
  foreach(f ${ARGN})
    file(RELATIVE_PATH rel ${OMRA_PROGRAM_DIR} ${f})
    get_filename_component(dir ${rel} DIRECTORY)
    install(FILES ${f} DESTINATION ${CMAKE_INSTALL_DATADIR}/omra/${dir} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
endfunction()

# The release: version YEAR.MONTH, released on the first day of that month. The AppStream
# metadata and the package's changelog take both from the project's version.
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])\\.([0-9]+)" _ "${PROJECT_VERSION}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "The project's version ${PROJECT_VERSION} is not YEAR.MONTH")
endif()
math(EXPR _month "${CMAKE_MATCH_2}")
if(_month LESS 10)
  set(_month 0${_month})
endif()
set(OMRA_RELEASE_DATE ${CMAKE_MATCH_1}-${_month}-01)
set(_weekdays Sun Mon Tue Wed Thu Fri Sat)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
# The weekday of the release date (Zeller's congruence, 0 = Saturday).
math(EXPR _y "${CMAKE_MATCH_1}")
math(EXPR _m "${_month}")
if(_m LESS 3)
  math(EXPR _m "${_m} + 12")
  math(EXPR _y "${_y} - 1")
endif()
math(EXPR _h "(1 + (13 * (${_m} + 1)) / 5 + ${_y} % 100 + (${_y} % 100) / 4 + (${_y} / 100) / 4 + 5 * (${_y} / 100)) % 7")
math(EXPR _wd "(${_h} + 6) % 7")
list(GET _weekdays ${_wd} _weekday)
math(EXPR _mi "${_month} - 1")
list(GET _months ${_mi} _monthname)
set(OMRA_RELEASE_DATE_RFC2822 "${_weekday}, 01 ${_monthname} ${CMAKE_MATCH_1} 00:00:00 +0000")

# Who maintains the package: OMRA_MAINTAINER ("Name <address>"), else the usual Debian settings
# DEBFULLNAME and DEBEMAIL of the one who builds it.
set(_maintainer "Omra <omra@example.org>")
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  if(DEFINED ENV{DEBFULLNAME} AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
    set(_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    set(_maintainer "$ENV{DEBEMAIL}")
  endif()
endif()
set(OMRA_MAINTAINER "${_maintainer}" CACHE STRING "The package's maintainer: Name <address>")
# The program's web page, named in the package and in the AppStream metadata (which AppStream 1.0
# requires); the default is a placeholder of the reserved example domain.
set(OMRA_HOMEPAGE "https://example.org/omra" CACHE STRING "The program's web page")

# The manual page omra(1) and the bash completion, made by the build from the command table.
install(FILES ${OMRA_DOCS_DIR}/omra.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${OMRA_DOCS_DIR}/omra DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

install(FILES data/desktop/sk.omra.Omra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(data/desktop/sk.omra.Omra.metainfo.xml ${CMAKE_BINARY_DIR}/desktop/sk.omra.Omra.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/sk.omra.Omra.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The package's documents: the copyright in Debian's machine-readable form and the changelog of
# a native package, compressed as Debian wants it (gzip -9, no name or time stamp in it).
set(_doc ${CMAKE_INSTALL_DATADIR}/doc/omra)
install(FILES debian/copyright DESTINATION ${_doc} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
configure_file(debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog VERBATIM)
add_custom_target(omra_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${_doc} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME omra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Omra")
set(CPACK_PACKAGE_CONTACT "${OMRA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OMRA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Peňažný denník a účtovníctvo farnosti")
set(CPACK_PACKAGE_DESCRIPTION "OMRA vedie peňažný denník farnosti, počíta súčty a zostatky,
tlačí doklady, prehľady a ročný výkaz a zálohuje údaje.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${OMRA_HOMEPAGE}")
# The libraries' packages come from dpkg-shlibdeps, with the versions the binary needs; the
# platform plugins that show a window (xcb, wayland) are loaded at run time, so they are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core, fonts-dejavu-extra")
include(CPack)
