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

install(FILES data/desktop/sk.omra.Omra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(data/desktop/sk.omra.Omra.metainfo.xml ${CMAKE_BINARY_DIR}/desktop/sk.omra.Omra.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/sk.omra.Omra.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The package's dependencies: the Debian packages that hold the Qt and libsodium libraries the
# program was linked with, so that the names fit the release it is built on.
function(omra_package_of library fallback out)
  set(pkg ${fallback})
  find_program(DPKG_QUERY dpkg-query)
  if(DPKG_QUERY AND EXISTS "${library}")
    file(REAL_PATH "${library}" real)
    execute_process(COMMAND ${DPKG_QUERY} -S ${real} OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE failed)
    if(NOT failed AND owner MATCHES "^([^:,]+)")
      set(pkg ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${out} ${pkg} PARENT_SCOPE)
endfunction()

set(omra_depends)
foreach(module Core Gui Widgets PrintSupport Qml)
  string(TOLOWER ${module} lower)
  get_target_property(location Qt6::${module} LOCATION)
  omra_package_of("${location}" libqt6${lower}6 pkg)
  list(APPEND omra_depends "${pkg} (>= ${Qt6_VERSION})")
endforeach()
set(sodium_library)
foreach(l ${SODIUM_LINK_LIBRARIES})
  if(l MATCHES "sodium")
    set(sodium_library ${l})
  endif()
endforeach()
omra_package_of("${sodium_library}" libsodium23 pkg)
list(APPEND omra_depends ${pkg})
# The platform plugins that show a window (xcb, wayland) are a package of their own.
list(APPEND omra_depends qt6-qpa-plugins)
list(JOIN omra_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME omra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Omra")
set(CPACK_PACKAGE_CONTACT "Omra <omra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Peňažný denník a účtovníctvo farnosti")
set(CPACK_PACKAGE_DESCRIPTION "OMRA vedie peňažný denník farnosti, počíta súčty a zostatky, tlačí doklady, prehľady a ročný výkaz a zálohuje údaje.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core, fonts-dejavu-extra")
include(CPack)
