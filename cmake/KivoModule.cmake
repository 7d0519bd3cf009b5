# kivo_add_module(NAME SOURCES... [LIBS libs...]): builds a module DLL, named
# NAME.dll (an ELF shared object on Linux, a PE DLL on Windows), that the
# discovery scan recognises. Symbols are hidden: export the module's entry
# with KIVO_MODULE_EXPORT (kivo/IModule.h; KIVO_DEFINE_MODULE does it)
#   KIVO_MODULE_EXPORT HRESULT _CreateModule(...)
# A module reaches the host through the IHost it is given, so it does not
# link libKivo.so (Kivo.dll); add Kivo to LIBS only to call the library's
# exports.
function(kivo_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".dll"
                                           CXX_VISIBILITY_PRESET hidden
                                           C_VISIBILITY_PRESET hidden
                                           VISIBILITY_INLINES_HIDDEN ON)
  if(TARGET Kivo::Headers)
    target_link_libraries(${name} PRIVATE Kivo::Headers)
  endif()
  if(ARG_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  endif()
endfunction()
