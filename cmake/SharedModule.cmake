# vantor_add_shared_module(<name> VERSION_SCRIPT <map> SOURCES <source>... [LIBRARIES <library>...])
#
# Builds <name>.so the way every module of the system is built: loaded at run time by file name, so no
# "lib" prefix and the file name as its soname; exports only what the version script names; every
# symbol resolved at link time (with gcc: clang's sanitizer runtimes live in the executable). Every unit
# is compiled without unique symbols (see the top-level list), so the module really unloads.
function(vantor_add_shared_module name)
  cmake_parse_arguments(PARSE_ARGV 1 module "" "VERSION_SCRIPT" "SOURCES;LIBRARIES")
  if(NOT module_VERSION_SCRIPT OR NOT module_SOURCES)
    message(FATAL_ERROR "vantor_add_shared_module(${name}) needs VERSION_SCRIPT and SOURCES")
  endif()
  get_filename_component(map ${module_VERSION_SCRIPT} ABSOLUTE)
  add_library(${name} MODULE ${module_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${module_LIBRARIES})
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${map}
    $<$<CXX_COMPILER_ID:GNU>:-Wl,--no-undefined>
    -Wl,-soname,${name}.so)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()
