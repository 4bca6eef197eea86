# `cmake --install` of a build puts the programs, their manual pages, the
# desktop entry and a metainfo file that appstreamcli accepts in place.
# Usage: cmake -DBUILD_DIR=dir -DPREFIX=dir -DPROGRAMS=name;... -P install_tree_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(program ${PROGRAMS})
  foreach(file bin/${program} share/man/man1/${program}.1.gz)
    if(NOT EXISTS ${PREFIX}/${file})
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
endforeach()
foreach(file share/applications/vorn.desktop share/mime/packages/vorn.xml share/doc/vorn/copyright
             share/doc/vorn/changelog.gz)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(GLOB metainfo ${PREFIX}/share/metainfo/*.metainfo.xml)
if(NOT metainfo)
  message(FATAL_ERROR "no metainfo file installed")
endif()
find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${metainfo} RESULT_VARIABLE status
                OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate rejects ${metainfo}:\n${report}")
endif()
