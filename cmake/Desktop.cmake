# The desktop game as a player gets it: a quiet console (ALSA's messages silenced), the
# tests of app/, `cmake --install` and the Debian package (scripts/package, docs/desktop.md).

# OpenAL Soft loads ALSA by itself; linking it lets the engine hand ALSA a silent error
# handler before the first device is opened.
pkg_check_modules(ALSA IMPORTED_TARGET alsa)
if(ALSA_FOUND)
  target_link_libraries(engine PRIVATE PkgConfig::ALSA)
  # On the one source that uses it, outside the precompiled header: a definition on the whole
  # engine would make every other target's use of the engine's header invalid.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/audio/openal/OpenAlDevice.cpp
    TARGET_DIRECTORY engine PROPERTIES COMPILE_DEFINITIONS LE_HAVE_ALSA=1
    SKIP_PRECOMPILE_HEADERS ON)
endif()

if(TARGET looseends)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/app ${CMAKE_BINARY_DIR}/tests/app)
endif()

# <prefix>/bin/looseends finds its data in <prefix>/share/looseends/data (app/DataLocation.h):
# the source data/ and the build's generated data in one folder, the generated files
# over the sources, as the build searches them.
include(GNUInstallDirs)
if(TARGET looseends)
  install(TARGETS looseends RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${LE_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/looseends/data)
install(DIRECTORY ${LE_BUILD_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/looseends/data
  PATTERN "*.hash" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/looseends.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LE_BUILD_DATA_DIR}/atlases/icon.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps RENAME looseends.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME looseends)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Loose Ends, a short interactive story told in hand-drawn scenes")
set(CPACK_PACKAGE_CONTACT "Loose Ends developers <looseends@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links are found by dpkg-shlibdeps, never listed by hand. The
# drivers that GLES and OpenAL load at run time are not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri")
include(CPack)
