# The release package: welo.exe with its start-up script, the user guide, the
# example scripts and the licences, in one zip named after the version
# (cmake --build --preset release, see scripts/package.sh).
find_program(WELO_CMARK cmark)

set(WELO_PACKAGE_TEXT ${CMAKE_BINARY_DIR}/package-text)
set(WELO_PACKAGE_TEXT_FILES)

# welo_package_text(SOURCE DESTINATION [MARKDOWN]): SOURCE as a Windows text
# file (an HTML page with MARKDOWN) named DESTINATION inside the package.
function(welo_package_text source destination)
  set(output ${WELO_PACKAGE_TEXT}/${destination})
  set(markdown)
  if(ARGN STREQUAL "MARKDOWN")
    if(NOT WELO_CMARK)
      message(FATAL_ERROR "cmark is missing: run scripts/setup.sh first.")
    endif()
    set(markdown -DCMARK=${WELO_CMARK} -DTITLE=Welo -DBASE=docs/)
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DIN=${source} -DOUT=${output} ${markdown}
            -P ${CMAKE_SOURCE_DIR}/cmake/windows_text.cmake
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/cmake/windows_text.cmake
    COMMENT "Package text ${destination}")
  get_filename_component(folder ${destination} DIRECTORY)
  install(FILES ${output} DESTINATION "./${folder}" COMPONENT welo)
  set(WELO_PACKAGE_TEXT_FILES ${WELO_PACKAGE_TEXT_FILES} ${output} PARENT_SCOPE)
endfunction()

# The user's guide; its links, relative to docs/ where it is written, are
# made relative to the package's top folder, where README.html is.
welo_package_text(${CMAKE_SOURCE_DIR}/docs/guide.md README.html MARKDOWN)
welo_package_text(${CMAKE_SOURCE_DIR}/src/resources/startup.lua startup.lua)
file(GLOB WELO_EXAMPLES ${CMAKE_SOURCE_DIR}/docs/examples/*.lua)
foreach(example ${WELO_EXAMPLES})
  get_filename_component(name ${example} NAME)
  welo_package_text(${example} docs/examples/${name})
endforeach()
# The licence texts as the unpacked source packages carry them.
welo_package_text(${CMAKE_SOURCE_DIR}/LICENSE licenses/welo.txt)
welo_package_text(${WELO_LUA_DIR}/COPYRIGHT licenses/lua.txt)
welo_package_text(${WELO_PCRE_DIR}/LICENCE licenses/pcre.txt)
add_custom_target(package_text ALL DEPENDS ${WELO_PACKAGE_TEXT_FILES})

install(TARGETS welo RUNTIME DESTINATION . COMPONENT welo)
file(GLOB WELO_PICTURES ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${WELO_PICTURES} DESTINATION docs COMPONENT welo)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME welo)
set(CPACK_PACKAGE_VENDOR "The Welo developers")
set(CPACK_PACKAGE_FILE_NAME welo-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Only Welo's own files; the PCRE build brings install rules of its own.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Welo;welo;/")
include(CPack)
set(WELO_PACKAGE_ZIP ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip)
