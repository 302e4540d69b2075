# Fails when a script of the page (platform/web/page/*.js) does not parse:
# node --check reads each, as a browser would, without running it. Names
# each such file with node's reason.
#   cmake -DSOURCE_DIR=... -DNODE=... -P javascript_check.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB scripts RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/platform/web/page/*.js)
if(NOT scripts)
  message(FATAL_ERROR "no scripts in platform/web/page/")
endif()
set(faults)
foreach(script ${scripts})
  execute_process(COMMAND ${NODE} --check ${script} WORKING_DIRECTORY ${SOURCE_DIR}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE reason)
  if(NOT result EQUAL 0)
    string(APPEND faults "\n${script}:\n${reason}")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "scripts that do not parse:${faults}")
endif()
