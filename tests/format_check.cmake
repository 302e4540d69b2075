# Fails when a source file is not as clang-format, with the committed
# .clang-format, would write it; names each such file.
#   cmake -DSOURCE_DIR=... -DCLANG_FORMAT=... -P format_check.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/layers.cmake)
# The folders of the layer table only: a walk of the whole tree would go
# through the build directories too (a wine prefix among them).
set(files)
vantorel_layer_tops(folders)
foreach(folder ${folders})
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.h)
  list(APPEND files ${found})
endforeach()
list(FILTER files EXCLUDE REGEX "/node_modules/")
set(unformatted)
foreach(file ${files})
  execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${file}
                  WORKING_DIRECTORY ${SOURCE_DIR}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    list(APPEND unformatted ${file})
  endif()
endforeach()
if(unformatted)
  list(JOIN unformatted "\n  " names)
  message(FATAL_ERROR "not as clang-format writes them (clang-format -i fixes them):\n  ${names}")
endif()
