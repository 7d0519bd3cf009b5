# The installed kivo.exe demo, with no arguments, finds the example modules
# the install put beside it (lib/kivo/examples, from bin) and tours them.
include("${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake")

run_installed_tool(demo)
windows_path(modules "${prefix}/lib/kivo/examples")
set(missing "")
foreach(line IN ITEMS "ROOTDIR = ${modules}" "3 modules registered"
                      "Greet(\"Kivo\") -> \"Hello, Kivo!\"" "Add(40, 2) -> 42")
  string(FIND "${tool_output}" "${line}" at)
  if(at EQUAL -1)
    list(APPEND missing "${line}")
  endif()
endforeach()
if(NOT tool_status EQUAL 0 OR missing)
  message(FATAL_ERROR "kivo.exe demo exited with ${tool_status}, without ${missing}:\n${tool_output}")
endif()
