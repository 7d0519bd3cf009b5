# The DLL and the tool in bin, the import library and the CMake package in
# lib, the headers, the example modules where the tool's demo looks, and
# nothing that names the staging prefix.
include("${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake")

set(missing "")
foreach(file IN ITEMS bin/Kivo.dll bin/kivo.exe lib/Kivo.dll.a include/kivo/Kivo.h
                      include/kivo/ModuleBase.h lib/cmake/Kivo/KivoConfig.cmake
                      lib/cmake/Kivo/KivoConfigVersion.cmake lib/cmake/Kivo/KivoModule.cmake
                      lib/cmake/Kivo/KivoTargets.cmake lib/pkgconfig/kivo.pc
                      lib/kivo/examples/GreeterModule.dll lib/kivo/examples/CounterModule.dll
                      lib/kivo/examples/AdderModule.dll share/kivo/examples/CMakeLists.txt
                      share/kivo/examples/adder/AdderModule.c)
  if(NOT EXISTS "${prefix}/${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()
# A DLL outside bin (or beside the modules) would not be the one programs load.
file(GLOB_RECURSE dlls RELATIVE "${prefix}" "${prefix}/*.dll")
list(FILTER dlls EXCLUDE REGEX "^(bin/Kivo.dll|lib/kivo/examples/[A-Za-z]+Module.dll)$")
if(missing OR dlls)
  message(FATAL_ERROR "missing from the install: ${missing}; not where they belong: ${dlls}")
endif()

# Nothing installed names the staging folder it was installed into.
execute_process(COMMAND grep -rl "${WORK_DIR}/staging" "${prefix}" OUTPUT_VARIABLE naming)
if(naming)
  message(FATAL_ERROR "name the staging prefix:\n${naming}")
endif()

# The moved tool runs and names its own version and its library's.
run_installed_tool(version)
string(FIND "${tool_output}" "kivo ${VERSION}\nKivo library ${VERSION}" at)
if(NOT tool_status EQUAL 0 OR NOT at EQUAL 0)
  message(FATAL_ERROR "kivo.exe version exited with ${tool_status}:\n${tool_output}")
endif()
