# Fails when a source file is not as clang-format, with the committed
# .clang-format, would write it; names each such file.
#   cmake -DSOURCE_DIR=... -DCLANG_FORMAT=... -P format_check.cmake
# The source folders only: a walk of the whole tree would go through the
# build directories too (a wine prefix among them).
set(files)
foreach(folder app console vt screen dialogs entry text platform tests bench fuzz tools)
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
