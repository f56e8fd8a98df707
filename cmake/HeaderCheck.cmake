# header_check: compiles every product header alone, without the precompiled header, so a
# header that leans on an include made by whoever included it before shows up even though
# unity builds and the shared precompiled header would hide it. Not part of the default build:
# `cmake --build --preset debug --target header_check`.

file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/game/*.h
  ${PROJECT_SOURCE_DIR}/sdk/*.h ${PROJECT_SOURCE_DIR}/port/*.h)
set(stubs "")
foreach(header IN LISTS headers)
  string(MAKE_C_IDENTIFIER ${header} stub)
  set(stub ${CMAKE_BINARY_DIR}/header_check/${stub}.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT "#include \"${header}\"\n")
  list(APPEND stubs ${stub})
endforeach()
add_library(header_check OBJECT EXCLUDE_FROM_ALL ${stubs})
target_include_directories(header_check PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(header_check PRIVATE glimmerfolk_third_party)
set_target_properties(header_check PROPERTIES UNITY_BUILD OFF)
