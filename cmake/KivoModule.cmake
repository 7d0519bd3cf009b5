# kivo_add_module(NAME SOURCES...): builds a module DLL, an ELF shared object
# named NAME.dll that the discovery scan recognises.
function(kivo_add_module name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".dll"
                                           CXX_VISIBILITY_PRESET hidden
                                           C_VISIBILITY_PRESET hidden)
  if(TARGET Kivo::Headers)
    target_link_libraries(${name} PRIVATE Kivo::Headers)
  endif()
endfunction()
