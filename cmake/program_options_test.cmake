# Every program answers --help and --version, on standard output with status 0,
# and its version line is the project's version.
# Usage: cmake -DPROGRAMS=path;path... -DVERSION=x.y -P program_options_test.cmake
foreach(program ${PROGRAMS})
  get_filename_component(name ${program} NAME)
  execute_process(COMMAND ${program} --help RESULT_VARIABLE status OUTPUT_VARIABLE help ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT help MATCHES "^[Uu]sage: ${name}")
    message(FATAL_ERROR "${name} --help: status ${status}, output:\n${help}${errors}")
  endif()
  execute_process(COMMAND ${program} --version RESULT_VARIABLE status OUTPUT_VARIABLE version)
  if(NOT status EQUAL 0 OR NOT version STREQUAL "${name} (Vorn) ${VERSION}\n")
    message(FATAL_ERROR "${name} --version: status ${status}, output:\n${version}")
  endif()
endforeach()
