# Lua 5.1 and PCRE 8.x, from the Debian source packages that scripts/setup.sh
# unpacks with their Debian patches applied.
set(WELO_LUA_DIR  ${WELO_CACHE}/lua5.1)
set(WELO_PCRE_DIR ${WELO_CACHE}/pcre3)
foreach(dir ${WELO_LUA_DIR} ${WELO_PCRE_DIR})
  if(NOT EXISTS ${dir}/.welo-unpacked-from)
    message(FATAL_ERROR "Missing ${dir}: run scripts/setup.sh first.")
  endif()
  # Unpacked again (a new Debian revision): configure again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/.welo-unpacked-from)
endforeach()

# Lua compiled as C++ so that its errors unwind C++ frames instead of jumping over them.
file(GLOB WELO_LUA_SOURCES ${WELO_LUA_DIR}/src/*.c)
list(REMOVE_ITEM WELO_LUA_SOURCES ${WELO_LUA_DIR}/src/lua.c ${WELO_LUA_DIR}/src/luac.c ${WELO_LUA_DIR}/src/print.c)
set_source_files_properties(${WELO_LUA_SOURCES} PROPERTIES LANGUAGE CXX)
# Shims leave the unpacked sources as they come (cmake/lua): ldo.c is built
# through one that gives native memory failures Lua's memory error; ldblib.c
# through one that keeps the editor's hook when a script sets its own; lvm.c
# and lstrlib.c through ones that let an interrupted script stop where Lua
# holds hooks back or inside one long string call; and every source gets the
# file-name calls that take script text.
foreach(shimmed ldo ldblib lvm lstrlib)
  list(REMOVE_ITEM WELO_LUA_SOURCES ${WELO_LUA_DIR}/src/${shimmed}.c)
endforeach()
add_library(welo_lua STATIC ${WELO_LUA_SOURCES}
            ${CMAKE_CURRENT_LIST_DIR}/lua/ldo_memory_errors.cpp
            ${CMAKE_CURRENT_LIST_DIR}/lua/ldblib_chained_hooks.cpp
            ${CMAKE_CURRENT_LIST_DIR}/lua/lvm_interruptible.cpp
            ${CMAKE_CURRENT_LIST_DIR}/lua/lstrlib_interruptible.cpp)
target_include_directories(welo_lua SYSTEM PUBLIC ${WELO_LUA_DIR}/src)
target_include_directories(welo_lua PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(welo_lua PRIVATE -w -include ${CMAKE_CURRENT_LIST_DIR}/lua/file_names_shim.h)

set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
set(PCRE_BUILD_PCRECPP OFF CACHE BOOL "" FORCE)
set(PCRE_BUILD_PCREGREP OFF CACHE BOOL "" FORCE)
set(PCRE_BUILD_TESTS OFF CACHE BOOL "" FORCE)
# UTF-8 patterns for scripts that use UTF-8, with caseless matching beyond ASCII.
set(PCRE_SUPPORT_UTF ON CACHE BOOL "" FORCE)
set(PCRE_SUPPORT_UNICODE_PROPERTIES ON CACHE BOOL "" FORCE)
# The JIT finds matches whatever their length; where it cannot compile a
# pattern, the interpreter keeps its backtracking on the heap, not the stack.
set(PCRE_SUPPORT_JIT ON CACHE BOOL "" FORCE)
set(PCRE_NO_RECURSE ON CACHE BOOL "" FORCE)
set(CMAKE_POLICY_DEFAULT_CMP0048 NEW)
# Its CMakeLists asks for an old CMake; the warnings that earns say nothing
# about this build.
set(CMAKE_WARN_DEPRECATED OFF CACHE BOOL "" FORCE)
add_subdirectory(${WELO_PCRE_DIR} ${CMAKE_BINARY_DIR}/pcre EXCLUDE_FROM_ALL)
unset(CMAKE_WARN_DEPRECATED CACHE)
target_compile_options(pcre PRIVATE -w)
add_library(welo_pcre INTERFACE)
target_link_libraries(welo_pcre INTERFACE pcre)
target_include_directories(welo_pcre SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/pcre)
target_compile_definitions(welo_pcre INTERFACE PCRE_STATIC)
