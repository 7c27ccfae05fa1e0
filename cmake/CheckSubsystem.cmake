# One library per subsystem folder: its sources listed, on top of the shell and the shared services.
#   check_add_subsystem(<name> SOURCES <files…> [LIBS <more libraries…>])
# The client program links every subsystem made here (CHECK_SUBSYSTEMS).
function(check_add_subsystem name)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT S_SOURCES)
    message(FATAL_ERROR "check_add_subsystem(${name}): no SOURCES")
  endif()
  add_library(${name} SHARED ${S_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ShellCore Services Qt6::Widgets ${S_LIBS})
  set_property(GLOBAL APPEND PROPERTY CHECK_SUBSYSTEMS ${name})
endfunction()
