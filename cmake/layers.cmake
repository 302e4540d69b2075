# The layers: which folder may include which. The build makes its libraries
# and their link lines from this table, the format test walks its folders,
# and the layout test checks every #include "..." of every folder against
# it. A new folder is one line here.
#
# vantorel_layer(folder kind [may include...]). A file includes its own
# folder's headers freely; what it may include besides is a folder of the
# table or one header of it. The kinds:
#   LIBRARY   a static library, vantorel_<folder>, linked with the libraries
#             it may include; only standard headers besides ours
#   HEADERS   declarations only, no library; only standard headers
#   PLATFORM  a platform's folder: its own CMakeLists.txt builds it as
#             vantorel_platform when it is the platform built; the only
#             code that includes operating-system or browser headers
#   TABLES    a platform's pure tables, compiled into that platform's
#             library; only standard headers
#   PROGRAM   programs, with every folder below: they may include anything
#             of ours, and are not checked
#
# Included by CMakeLists.txt and by the check scripts (cmake -P), so it
# holds nothing but the table and the routines that read it.

set(VANTOREL_LAYERS)

# vantorel_layer(folder kind [may include...]): adds the folder's row.
function(vantorel_layer folder kind)
  set(kinds LIBRARY HEADERS PLATFORM TABLES PROGRAM)
  if(NOT kind IN_LIST kinds)
    message(FATAL_ERROR "layer ${folder}: ${kind} is none of ${kinds}")
  endif()
  if(kind STREQUAL "LIBRARY" AND folder MATCHES "/")
    message(FATAL_ERROR "layer ${folder}: a library is a top-level folder (vantorel_<folder>)")
  endif()
  set(VANTOREL_LAYERS ${VANTOREL_LAYERS} ${folder} PARENT_SCOPE)
  set(VANTOREL_LAYER_KIND_${folder} ${kind} PARENT_SCOPE)
  set(VANTOREL_LAYER_USES_${folder} ${ARGN} PARENT_SCOPE)
endfunction()

#              folder                  kind      may include
vantorel_layer(text                    LIBRARY)
vantorel_layer(console                 LIBRARY)
vantorel_layer(vt                      LIBRARY   console)
vantorel_layer(screen                  LIBRARY   console text)
vantorel_layer(dialogs                 LIBRARY   screen console text)
vantorel_layer(entry                   LIBRARY   dialogs screen console text)
vantorel_layer(app                     LIBRARY   entry dialogs screen console text
                                                 platform/platform.h)
# platform/platform.h: what every platform provides to the editor.
vantorel_layer(platform                HEADERS)
vantorel_layer(platform/posix          PLATFORM  console vt platform/platform.h
                                                 platform/posix/tables)
vantorel_layer(platform/posix/tables   TABLES    console)
vantorel_layer(platform/windows        PLATFORM  console platform/platform.h
                                                 platform/windows/tables)
vantorel_layer(platform/windows/tables TABLES    console)
vantorel_layer(platform/web            PLATFORM  console platform/platform.h
                                                 platform/web/tables)
vantorel_layer(platform/web/tables     TABLES    console)
vantorel_layer(tests                   PROGRAM)
vantorel_layer(bench                   PROGRAM)
vantorel_layer(fuzz                    PROGRAM)
vantorel_layer(tools                   PROGRAM)

# vantorel_layer_libraries(folder out): the libraries the folder's row may
# include, which are the ones its library links, in out.
function(vantorel_layer_libraries folder out)
  set(libraries)
  foreach(used ${VANTOREL_LAYER_USES_${folder}})
    if(VANTOREL_LAYER_KIND_${used} STREQUAL "LIBRARY")
      list(APPEND libraries vantorel_${used})
    endif()
  endforeach()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# vantorel_layer_parts(folder out): the TABLES folders directly under
# folder, compiled into its library, in out.
function(vantorel_layer_parts folder out)
  set(parts)
  foreach(row ${VANTOREL_LAYERS})
    if(VANTOREL_LAYER_KIND_${row} STREQUAL "TABLES" AND row MATCHES "^${folder}/[^/]+$")
      list(APPEND parts ${row})
    endif()
  endforeach()
  set(${out} ${parts} PARENT_SCOPE)
endfunction()

# vantorel_layer_tops(out): the top-level folders of the table, where all
# of the project's sources are, in out.
function(vantorel_layer_tops out)
  set(tops)
  foreach(row ${VANTOREL_LAYERS})
    string(REGEX REPLACE "/.*" "" top ${row})
    list(APPEND tops ${top})
  endforeach()
  list(REMOVE_DUPLICATES tops)
  set(${out} ${tops} PARENT_SCOPE)
endfunction()
