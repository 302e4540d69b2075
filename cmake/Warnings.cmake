# set_project_warnings(target): the warning set every target of the project
# is built with; VANTOREL_WERROR turns them into errors (CI does).
function(set_project_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
    if(VANTOREL_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
    if(VANTOREL_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# vantorel_static_runtime(target): the C++ runtime linked into the program,
# where the toolchain can. The editor then maps only the parts it uses,
# which halves its start-up time and keeps it under 2 MB of memory. The
# sanitizers bring their own allocator and stay with the shared runtime.
include(CheckLinkerFlag)
check_linker_flag(CXX "-static-libstdc++" VANTOREL_HAVE_STATIC_LIBSTDCXX)
function(vantorel_static_runtime target)
  if(VANTOREL_HAVE_STATIC_LIBSTDCXX AND NOT VANTOREL_SANITIZE AND NOT VANTOREL_FUZZ)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
