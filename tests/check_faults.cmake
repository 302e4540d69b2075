# What the tree's checks (tests/*_check.cmake, run with cmake -P) share.

# Ends the check: where faults holds any, names each on a line of its own,
# prefixed, and fails with what (what the faults break).
function(vantorel_check_end faults prefix what)
  if(faults)
    foreach(fault ${faults})
      message(NOTICE "${prefix}${fault}")
    endforeach()
    message(FATAL_ERROR "${what} (listed above)")
  endif()
endfunction()
