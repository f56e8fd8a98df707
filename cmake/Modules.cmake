# Helpers that keep every folder's CMakeLists to a source list.

set_property(GLOBAL PROPERTY GLIMMERFOLK_MODULES "")

function(glimmerfolk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# glimmerfolk_module(<name> <sources...>): one OBJECT library for a source folder.
function(glimmerfolk_module name)
  add_library(${name} OBJECT ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC glimmerfolk_third_party)
  glimmerfolk_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY GLIMMERFOLK_MODULES ${name})
endfunction()

function(glimmerfolk_core_library)
  get_property(modules GLOBAL PROPERTY GLIMMERFOLK_MODULES)
  set(objects "")
  foreach(m IN LISTS modules)
    list(APPEND objects $<TARGET_OBJECTS:${m}>)
  endforeach()
  add_library(glimmerfolk_core ${objects})
  target_include_directories(glimmerfolk_core PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(glimmerfolk_core PUBLIC glimmerfolk_third_party)
  # A static library: inside the shared core only, or on the program's link line after the static core,
  # followed there by the gumbo it calls.
  target_link_libraries(glimmerfolk_core PRIVATE litehtml-static PkgConfig::GUMBO)
endfunction()
