# Checks every #include of the library and platform folders against the
# layer table (cmake/layers.cmake): a quoted include must be a header of the
# tree in the file's own folder or in one its row may include, and an
# angled one a standard header, except in a platform's folder, the only
# code that includes the system's. Names each include that breaks a rule,
# as file:line: include: the rule, and fails.
#   cmake -DSOURCE_DIR=... -P layout_check.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/layers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/check_faults.cmake)

set(standard_headers
    algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv chrono cinttypes
    climits clocale cmath compare concepts cstdarg cstddef cstdint cstdio cstdlib cstring ctime
    cwchar cwctype deque exception filesystem fstream functional initializer_list iomanip ios
    iosfwd iostream istream iterator limits list map memory mutex new numeric optional ostream
    queue random ratio set source_location span sstream stack stdexcept streambuf string
    string_view system_error thread tuple type_traits typeinfo unordered_map unordered_set
    utility variant vector version)

# The row a folder belongs to, in out: its own, or a program's above it;
# empty when it has none.
function(row_of folder out)
  set(row "")
  if(folder IN_LIST VANTOREL_LAYERS)
    set(row ${folder})
  else()
    set(above ${folder})
    while(above MATCHES "/")
      string(REGEX REPLACE "/[^/]*$" "" above ${above})
      if(above IN_LIST VANTOREL_LAYERS AND VANTOREL_LAYER_KIND_${above} STREQUAL "PROGRAM")
        set(row ${above})
        break()
      endif()
    endwhile()
  endif()
  set(${out} "${row}" PARENT_SCOPE)
endfunction()

# The tree's file that a quoted include in folder names, as the compiler
# finds it (the including file's folder first, then the top of the tree),
# relative to the top, in out; empty when the tree has no such file.
function(resolve folder name out)
  set(found "")
  foreach(candidate "${folder}/${name}" "${name}")
    cmake_path(SET path NORMALIZE "${SOURCE_DIR}/${candidate}")
    if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
      file(RELATIVE_PATH found "${SOURCE_DIR}" "${path}")
      break()
    endif()
  endforeach()
  if(found MATCHES "^\\.\\./")
    set(found "")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# What a row may include, as the rule a fault names.
function(rule_of row out)
  set(uses ${VANTOREL_LAYER_USES_${row}})
  if(uses)
    list(JOIN uses ", " names)
    set(${out} "${row} may include ${names}" PARENT_SCOPE)
  else()
    set(${out} "${row} may include only its own headers" PARENT_SCOPE)
  endif()
endfunction()

cmake_path(SET SOURCE_DIR NORMALIZE "${SOURCE_DIR}")
set(faults)

# The table itself: every row a folder of the tree, everything a row may
# include a row or a header of the tree, so that a misspelt name fails
# here rather than quietly forbidding what it meant to allow.
foreach(row ${VANTOREL_LAYERS})
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${row}")
    list(APPEND faults "cmake/layers.cmake: ${row}: no such folder")
  endif()
  foreach(used ${VANTOREL_LAYER_USES_${row}})
    if(NOT used IN_LIST VANTOREL_LAYERS AND NOT EXISTS "${SOURCE_DIR}/${used}")
      list(APPEND faults "cmake/layers.cmake: ${row} may include ${used}: no such row or header")
    endif()
  endforeach()
endforeach()

set(files)
vantorel_layer_tops(tops)
foreach(top ${tops})
  if(NOT VANTOREL_LAYER_KIND_${top} STREQUAL "PROGRAM")
    file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${top}/*.h
         ${SOURCE_DIR}/${top}/*.cpp)
    list(APPEND files ${found})
  endif()
endforeach()
list(SORT files)

foreach(file ${files})
  cmake_path(GET file PARENT_PATH folder)
  row_of(${folder} row)
  if(NOT row)
    list(APPEND faults "${file}: ${folder} has no row in cmake/layers.cmake")
    continue()
  endif()
  rule_of(${row} rule)
  set(uses ${VANTOREL_LAYER_USES_${row}})

  # Each include line's number: where the line stands in what is left of
  # the file after the include before it.
  file(READ ${SOURCE_DIR}/${file} rest)
  set(rest "\n${rest}")
  set(number 0)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include")
      continue()
    endif()
    string(FIND "${rest}" "\n${line}" at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(REGEX REPLACE "[^\n]" "" breaks "${before}")
    string(LENGTH "${breaks}" skipped)
    math(EXPR number "${number} + ${skipped} + 1")
    string(LENGTH "\n${line}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    string(STRIP "${line}" shown)
    set(where "${file}:${number}: ${shown}")

    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      list(FIND standard_headers "${CMAKE_MATCH_1}" known)
      if(known EQUAL -1 AND NOT VANTOREL_LAYER_KIND_${row} STREQUAL "PLATFORM")
        list(APPEND faults "${where}: ${row} may include no header beyond the standard library's")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      resolve(${folder} "${CMAKE_MATCH_1}" header)
      if(NOT header)
        list(APPEND faults "${where}: no header of the tree (the system's are included with <>)")
        continue()
      endif()
      cmake_path(GET header PARENT_PATH home)
      row_of("${home}" owner)
      if(NOT owner STREQUAL row AND NOT owner IN_LIST uses AND NOT header IN_LIST uses)
        list(APPEND faults "${where}: ${rule}")
      endif()
    else()
      list(APPEND faults "${where}: neither \"header\" nor <header>")
    endif()
  endforeach()
endforeach()

vantorel_check_end("${faults}" "" "includes that break the layers of cmake/layers.cmake")
