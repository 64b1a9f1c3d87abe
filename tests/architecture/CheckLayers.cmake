# cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
#
# Fails when a unit includes a header of a layer above its own, so the dependency direction stays one way:
#
#   plugin -> controls, menus -> graphics -> support -> platform/vcl -> platform/core
#   platform/backends -> platform/core       hostlibs/<library> -> src/support, platform/core
#   host -> platform                          (the plug-in and the libraries are loaded, never included)
#   host/zorir -> host, src/graphics, src/support, platform
#
# The zorir program draws its pictures with the system's drawing surface and font; the rest of host/
# (libzorirhost, the LV2 adapter) knows only the platform. A unit belongs to the deepest layer folder that
# holds it. The host installation's libraries are met through their binary interfaces, one header each
# side names; src/ and host/zorir may include those and nothing else of hostlibs/. Tests, benchmarks and
# fuzz targets may include anything. Includes without a folder are the unit's own neighbours.

set(interfaces hostlibs/dsp/AggRenderer.h hostlibs/dsp/DspPrimitives.h hostlibs/fontcache/FontCache.h)

# Each layer: its folder, then the folders (or single headers) its units may include.
set(layers
  "platform/core|platform/core/|platform/backends/"
  "platform/backends|platform/core/|platform/backends/"
  "platform/vcl|platform/core/|platform/vcl/"
  "hostlibs/dsp|hostlibs/dsp/|src/support/|platform/core/"
  "hostlibs/fontcache|hostlibs/fontcache/|src/support/|platform/core/"
  "src/support|src/support/|platform/"
  "src/graphics|src/graphics/|src/support/|platform/"
  "src/controls|src/controls/|src/graphics/|src/support/|platform/"
  "src/menus|src/menus/|src/controls/|src/graphics/|src/support/|platform/"
  "src/plugin|src/plugin/|src/controls/|src/menus/|src/graphics/|src/support/|platform/"
  "host|host/|platform/"
  "host/zorir|host/|src/graphics/|src/support/|platform/"
)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "give the tree with -DSOURCE_DIR=...")
endif()

set(folders "")
foreach(layer IN LISTS layers)
  string(REGEX REPLACE "\\|.*" "" folder "${layer}")
  list(APPEND folders ${folder})
endforeach()

# Whether a deeper layer than `folder` holds the unit.
function(in_deeper_layer unit folder result)
  set(${result} FALSE PARENT_SCOPE)
  foreach(other IN LISTS folders)
    string(FIND "${unit}" "${other}/" at)
    string(LENGTH "${other}" otherLength)
    string(LENGTH "${folder}" folderLength)
    if(at EQUAL 0 AND otherLength GREATER folderLength)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

set(violations "")
foreach(layer IN LISTS layers)
  string(REPLACE "|" ";" allowed "${layer}")
  list(POP_FRONT allowed folder)
  if(folder MATCHES "^src/" OR folder STREQUAL "host/zorir")
    list(APPEND allowed ${interfaces})
  endif()
  file(GLOB_RECURSE units RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(unit IN LISTS units)
    in_deeper_layer("${unit}" "${folder}" deeper)
    if(deeper)
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${unit} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/[^\"]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      set(permitted FALSE)
      foreach(prefix IN LISTS allowed)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          set(permitted TRUE)
          break()
        endif()
      endforeach()
      if(NOT permitted)
        string(APPEND violations "  ${unit} includes ${header}, above its layer ${folder}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "includes against the dependency direction:\n${violations}")
endif()
message(STATUS "every include follows the dependency direction")
