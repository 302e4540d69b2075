# Checks that console/, the emulated PC, holds nothing of the editor that
# runs on it: no file there names it (the tree's C++ namespace, vantorel::,
# aside) or speaks of an editor, and no string there holds one of the
# editor's own texts (a string of app/ of six characters or more, with a
# letter). Names each file that breaks a rule, and fails.
#   cmake -DSOURCE_DIR=... -P console_check.cmake
cmake_minimum_required(VERSION 3.25)

# The strings of a C++ text (but for the names of included headers),
# without their quotes, in out. What a list or a regular expression would
# take for its own (; [ ] and escaped quotes and backslashes) stands as @S@
# @L@ @R@ @Q@ @B@ in them.
function(string_literals text out)
  string(REGEX REPLACE "#include [^\n]*" "" text "${text}")
  string(REPLACE "\\\\" "@B@" text "${text}")
  string(REPLACE "\\\"" "@Q@" text "${text}")
  string(REPLACE "'\"'" "@Q@" text "${text}")
  string(REPLACE ";" "@S@" text "${text}")
  string(REPLACE "[" "@L@" text "${text}")
  string(REPLACE "]" "@R@" text "${text}")
  string(REGEX MATCHALL "\"[^\"\n]*\"" quoted "${text}")
  set(strings)
  foreach(q ${quoted})
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" s "${q}")
    list(APPEND strings "${s}")
  endforeach()
  set(${out} ${strings} PARENT_SCOPE)
endfunction()

file(GLOB app_files ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp)
file(GLOB console_files ${SOURCE_DIR}/console/*.h ${SOURCE_DIR}/console/*.cpp)
if(NOT app_files OR NOT console_files)
  message(FATAL_ERROR "no app/ or console/ sources under ${SOURCE_DIR}")
endif()

set(editor_texts)
foreach(file ${app_files})
  file(READ ${file} text)
  string_literals("${text}" strings)
  foreach(s ${strings})
    string(LENGTH "${s}" length)
    if(length GREATER_EQUAL 6 AND s MATCHES "[A-Za-z]")
      list(APPEND editor_texts "${s}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES editor_texts)

set(faults)
foreach(file ${console_files})
  file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
  file(READ ${file} text)
  string(TOLOWER "${text}" lower)
  string(REPLACE "namespace vantorel" "" lower "${lower}")
  string(REPLACE "vantorel::" "" lower "${lower}")
  if(lower MATCHES "vantorel")
    list(APPEND faults "${name}: names the editor")
  endif()
  if(lower MATCHES "editor")
    list(APPEND faults "${name}: speaks of an editor")
  endif()
  string_literals("${text}" strings)
  foreach(s ${strings})
    foreach(editor_text ${editor_texts})
      string(FIND "${s}" "${editor_text}" at)
      if(at GREATER_EQUAL 0)
        list(APPEND faults "${name}: \"${s}\" holds the editor's text \"${editor_text}\"")
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH editor_texts count)
if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "console/ holds something of the editor:\n${report}")
endif()
message(STATUS "console/: nothing of the editor (${count} of its texts looked for)")
