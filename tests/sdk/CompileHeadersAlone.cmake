# cmake -DCOMPILER=... -DLANGUAGE=c|c++ -DFLAGS=... -DINCLUDE_DIR=... -DWORK_DIR=...
#       -DHEADERS=a.h;b.h -P CompileHeadersAlone.cmake
# Compiles each header as the only line of a source file; fails naming every
# header that does not compile, with the compiler's messages.
set(extension cpp)
if(LANGUAGE STREQUAL "c")
  set(extension c)
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(failed "")
foreach(header IN LISTS HEADERS)
  get_filename_component(name "${header}" NAME_WE)
  set(source "${WORK_DIR}/${name}.${extension}")
  file(WRITE "${source}" "#include \"kivo/${header}\"\n")
  execute_process(COMMAND "${COMPILER}" ${flags} -fsyntax-only -I "${INCLUDE_DIR}" "${source}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    list(APPEND failed "${header}")
    message("${header}:\n${output}")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "do not compile alone with ${COMPILER} ${FLAGS}: ${failed}")
endif()
