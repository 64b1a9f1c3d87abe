# vantor_add_form_resources(<target> <function> <file>...)
#
# Compiles form resource files into the target. The generated function <function>() (declare it as
# `void <function>();` where it is called, in the unit start-up of the module) registers each text under
# its file's base name: TSynthEditorForm.fmr becomes the resource "TSynthEditorForm".
function(vantor_add_form_resources target function)
  set(definitions "")
  set(calls "")
  foreach(file IN LISTS ARGN)
    get_filename_component(path ${file} ABSOLUTE)
    get_filename_component(name ${file} NAME_WE)
    file(READ ${path} text)
    string(FIND "${text}" ")vantor_form\"" clash)
    if(NOT clash EQUAL -1)
      message(FATAL_ERROR "${file} contains the raw string delimiter of form resources")
    endif()
    string(APPEND definitions "constexpr char ${name}Text[] = R\"vantor_form(${text})vantor_form\";\n")
    string(APPEND calls "  RegisterFormResource(u\"${name}\", ${name}Text);\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  endforeach()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
  # Written through a copy that only replaces the source when it changed, so a configure run does not
  # rebuild what did not change.
  file(WRITE ${source}.new
       "#include \"platform/vcl/FormResources.h\"\n\nnamespace {\n\n${definitions}\n}  // namespace\n\n"
       "void ${function}() {\n${calls}}\n")
  configure_file(${source}.new ${source} COPYONLY)
  target_sources(${target} PRIVATE ${source})
endfunction()
