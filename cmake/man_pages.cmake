# Manual pages, made at build time from each program's own --help and
# --version by help2man, with a short description of our own
# (tools/man/PROGRAM.h2m), and installed with the programs.
find_program(HELP2MAN help2man)
find_program(GZIP gzip REQUIRED)
if(NOT HELP2MAN)
  message(STATUS "help2man not found: no manual pages")
endif()

function(vorn_man_page target summary)
  if(NOT HELP2MAN)
    return()
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${target}.1)
  set(description ${PROJECT_SOURCE_DIR}/tools/man/${target}.h2m)
  # Compressed as Debian's policy wants them, without a time stamp, so that builds are reproducible.
  add_custom_command(OUTPUT ${page}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1 --name=${summary}
                             --include=${description} --output=${page} $<TARGET_FILE:${target}>
                     COMMAND ${GZIP} -9nf ${page}
                     DEPENDS ${target} ${description}
                     VERBATIM)
  add_custom_target(${target}_man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
