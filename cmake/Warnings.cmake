# set_project_warnings(target): the warning set every target of the project
# is built with; VANTOREL_WERROR turns them into errors (CI does).
function(set_project_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(VANTOREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
