# Installs the build into STAGE and checks that each file is where desktops,
# XScreenSaver and man look for it.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE} RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path bin/tarvo bin/tarvo-settings share/applications/tarvo.desktop share/applications/tarvo-settings.desktop
             share/icons/hicolor/scalable/apps/tarvo.svg
             share/xscreensaver/config/tarvo.xml share/man/man6/tarvo.6 share/doc/tarvo/README.md)
  if(NOT EXISTS ${STAGE}/${path})
    message(FATAL_ERROR "missing after install: ${path}")
  endif()
endforeach()
file(READ ${STAGE}/share/xscreensaver/config/tarvo.xml hack)
if(NOT hack MATCHES "gl=\"yes\"" OR NOT hack MATCHES "arg=\"--root\"")
  message(FATAL_ERROR "the hack description must ask for GL and pass --root")
endif()
message(STATUS "install layout OK")
