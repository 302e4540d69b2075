# Fails when a source file is not as clang-format, with the committed
# .clang-format, would write it; names each such file. The C++ and the
# page's JavaScript of the layer table's folders go through one
# clang-format run, which names every place it would change.
#   cmake -DSOURCE_DIR=... -DCLANG_FORMAT=... -P format_check.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/layers.cmake)
# The folders of the layer table only: a walk of the whole tree would go
# through the build directories too (a wine prefix among them).
set(files)
vantorel_layer_tops(folders)
foreach(folder ${folders})
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.js)
  list(APPEND files ${found})
endforeach()
list(FILTER files EXCLUDE REGEX "/node_modules/")
list(SORT files)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE places)
if(result EQUAL 0)
  return()
endif()
# Each place is a line "file:line:column: error: code should be
# clang-formatted", then the code and a caret.
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error: code should be clang-formatted" found
       "${places}")
set(unformatted)
foreach(place ${found})
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted$" "" file "${place}")
  list(APPEND unformatted ${file})
endforeach()
if(NOT unformatted)
  message(FATAL_ERROR "clang-format failed (status ${result}):\n${places}")
endif()
list(REMOVE_DUPLICATES unformatted)
list(JOIN unformatted "\n  " names)
message(FATAL_ERROR "not as clang-format writes them (clang-format -i fixes them):\n  ${names}")
