# Fails when a file above platform/ (or a platform's pure table, or
# platform/platform.h) includes anything but the C++ standard library and
# the project's own headers, or reaches into a platform's folder; names
# each such include.
#   cmake -DSOURCE_DIR=... -P layout_check.cmake
set(standard_headers
    algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv chrono cinttypes
    climits clocale cmath compare concepts cstdarg cstddef cstdint cstdio cstdlib cstring ctime
    cwchar cwctype deque exception filesystem fstream functional initializer_list iomanip ios
    iosfwd iostream istream iterator limits list map memory mutex new numeric optional ostream
    queue random ratio set source_location span sstream stack stdexcept streambuf string
    string_view system_error thread tuple type_traits typeinfo unordered_map unordered_set
    utility variant vector version)

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/app/* ${SOURCE_DIR}/screen/* ${SOURCE_DIR}/dialogs/*
     ${SOURCE_DIR}/entry/* ${SOURCE_DIR}/text/* ${SOURCE_DIR}/console/* ${SOURCE_DIR}/vt/*
     ${SOURCE_DIR}/platform/*/tables/*)
list(APPEND files platform/platform.h)
list(FILTER files INCLUDE REGEX "\\.(h|cpp)$")

set(faults)
foreach(file ${files})
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "<([^>]+)>")
      list(FIND standard_headers "${CMAKE_MATCH_1}" known)
      if(known EQUAL -1)
        list(APPEND faults "${file}: ${line}")
      endif()
    elseif(line MATCHES "\"platform/([^\"]+)\"")
      # Above platform/ only the common header; a table only its own
      # platform's tables.
      set(target "${CMAKE_MATCH_1}")
      if(NOT target STREQUAL "platform.h")
        string(REGEX MATCH "^platform/([^/]+)/tables/" own "${file}")
        if(NOT own OR NOT target MATCHES "^${CMAKE_MATCH_1}/tables/")
          list(APPEND faults "${file}: ${line}")
        endif()
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " names)
  message(FATAL_ERROR "includes that do not belong here:\n  ${names}")
endif()
