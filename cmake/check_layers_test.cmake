# Shows that the include check catches a lower layer that includes a higher
# one: a small tree with one such include must fail it, the same tree without
# it must pass.
#   cmake -DCHECK=<check_layers.cmake> -DWORK_DIR=<scratch folder> -P check_layers_test.cmake

cmake_minimum_required(VERSION 3.25)

set(rules "base=|terrain=base|app=terrain,base")
file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${WORK_DIR}/base/numbers.h "#pragma once\n")
file(WRITE ${WORK_DIR}/terrain/grid.h "#pragma once\n#include <vector>\n#include \"base/numbers.h\"\n#include \"terrain/store.h\"\n")
file(WRITE ${WORK_DIR}/terrain/store.h "#pragma once\n")
file(WRITE ${WORK_DIR}/app/program.h "#pragma once\n#include \"terrain/grid.h\"\n")

function(run_check expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR} -DRULES=${rules} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "pass" AND NOT result EQUAL 0)
    message(FATAL_ERROR "The check refused a tree that follows the layers:\n${output}")
  endif()
  if(expected STREQUAL "fail")
    if(result EQUAL 0)
      message(FATAL_ERROR "The check passed a tree whose terrain/ includes app/:\n${output}")
    endif()
    if(NOT output MATCHES "terrain/reader.cpp includes app/program.h")
      message(FATAL_ERROR "The check did not name the offending include:\n${output}")
    endif()
  endif()
endfunction()

run_check(pass)
file(WRITE ${WORK_DIR}/terrain/reader.cpp "#include \"terrain/grid.h\"\n  #  include \"app/program.h\"\n")
run_check(fail)
file(REMOVE_RECURSE ${WORK_DIR})
