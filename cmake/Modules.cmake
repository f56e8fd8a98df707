# Helpers that keep every folder's CMakeLists to a source list.

set_property(GLOBAL PROPERTY GLIMMERFOLK_MODULES "")

function(glimmerfolk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Compiles the target's sources eight to a translation unit: most of a source's compile time
# goes into parsing the same project headers.
function(glimmerfolk_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# One precompiled header shared by every product module: the standard and third-party headers
# the product includes most, built once with the modules' own flags.
add_library(glimmerfolk_product_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeaderAnchor.cpp)
target_include_directories(glimmerfolk_product_pch PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(glimmerfolk_product_pch PUBLIC glimmerfolk_third_party)
glimmerfolk_warnings(glimmerfolk_product_pch)
target_precompile_headers(glimmerfolk_product_pch PRIVATE
  <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map> <memory> <mutex>
  <optional> <string> <vector> <json/json.h> <tinyxml.h> <box2d/box2d.h>)

# glimmerfolk_module(<name> <sources...>): one OBJECT library for a source folder, built as unity
# translation units with the shared precompiled header.
function(glimmerfolk_module name)
  add_library(${name} OBJECT ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC glimmerfolk_third_party)
  target_precompile_headers(${name} REUSE_FROM glimmerfolk_product_pch)
  glimmerfolk_warnings(${name})
  glimmerfolk_unity_build(${name})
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
endfunction()
