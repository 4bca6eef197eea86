# Fails when a file of a layer folder includes a file of a folder it does not
# build on. Run by CTest as the include_layers test:
#   cmake -DSOURCE_DIR=<root> -DRULES=<folder>=<allowed>,...|... -P check_layers.cmake
# Each rule names a folder and the folders its files may include from besides
# their own; a file belongs to the longest folder of a rule that holds it.
# Folders without a rule (tests, bench, fuzz) are not checked.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT RULES)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=... -DRULES=... -P check_layers.cmake")
endif()

string(REPLACE "|" ";" rules "${RULES}")
set(folders)
foreach(rule ${rules})
  string(FIND "${rule}" "=" equals)
  string(SUBSTRING "${rule}" 0 ${equals} folder)
  math(EXPR after "${equals} + 1")
  string(SUBSTRING "${rule}" ${after} -1 allowed)
  string(REPLACE "," ";" allowed_${folder} "${allowed}")
  list(APPEND folders ${folder})
endforeach()

# The rule folder that holds a path: the longest one that is a prefix of it.
function(folder_of path result)
  set(best "")
  foreach(folder ${folders})
    string(LENGTH "${folder}" length)
    string(LENGTH "${best}" bestLength)
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER bestLength)
      set(best ${folder})
    endif()
  endforeach()
  set(${result} "${best}" PARENT_SCOPE)
endfunction()

set(violations)
foreach(folder ${folders})
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    folder_of(${file} owner)
    if(NOT owner STREQUAL folder)
      continue()  # checked with the deeper folder that holds it
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/")
    foreach(line ${lines})
      string(REGEX MATCH "\"([^\"]+)\"" quoted "${line}")
      set(included ${CMAKE_MATCH_1})
      folder_of(${included} target)
      if(target STREQUAL "")
        string(REGEX MATCH "^[^/]+" target "${included}")
      endif()
      if(target STREQUAL folder OR target IN_LIST allowed_${folder})
        continue()
      endif()
      string(JOIN ", " may ${allowed_${folder}})
      list(APPEND violations "${file} includes ${included}; ${folder}/ may include only from: ${may}")
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "A lower layer includes a higher one:\n  ${text}")
endif()
list(LENGTH folders count)
message(STATUS "Includes follow the layers of ${count} folders.")
