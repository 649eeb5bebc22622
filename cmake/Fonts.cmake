# The game's fonts come from Debian's font packages (scripts/setup installs them): copied
# into the build's data folder as fonts/<file>, with each package's licence beside them, so
# the data folder is complete on its own (the desktop build, a package, the web build).
set(LE_FONT_FILES
  "comic-neue|/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf|/usr/share/doc/fonts-comic-neue/copyright"
  "kiloji|/usr/share/fonts/truetype/kiloji/kiloji.ttf|/usr/share/doc/fonts-kiloji/copyright"
  "droid|/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf|/usr/share/doc/fonts-droid-fallback/copyright")
set(LE_FONT_COMMANDS "")
set(LE_FONT_DEPENDS "")
foreach(entry ${LE_FONT_FILES})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 package)
  list(GET parts 1 font)
  list(GET parts 2 licence)
  if(NOT EXISTS "${font}")
    message(WARNING "font ${font} is missing (scripts/setup installs it): labels fall back to the default font")
    continue()
  endif()
  get_filename_component(name "${font}" NAME)
  list(APPEND LE_FONT_COMMANDS COMMAND ${CMAKE_COMMAND} -E copy_if_different "${font}" "${LE_BUILD_DATA_DIR}/fonts/${name}")
  if(EXISTS "${licence}")
    list(APPEND LE_FONT_COMMANDS COMMAND ${CMAKE_COMMAND} -E copy_if_different "${licence}" "${LE_BUILD_DATA_DIR}/fonts/licences/${package}.txt")
  endif()
  list(APPEND LE_FONT_DEPENDS "${font}")
endforeach()
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/fonts_data.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory "${LE_BUILD_DATA_DIR}/fonts/licences"
  ${LE_FONT_COMMANDS}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/fonts_data.stamp
  DEPENDS ${LE_FONT_DEPENDS}
  COMMENT "Copying the fonts into ${LE_BUILD_DATA_DIR}/fonts"
  VERBATIM)
add_custom_target(fonts_data ALL DEPENDS ${CMAKE_BINARY_DIR}/fonts_data.stamp)
