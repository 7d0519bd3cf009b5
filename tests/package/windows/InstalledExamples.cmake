# Each installed example on its own, as a user copies it, cross-built with
# the toolchain: the modules (the adder in C), then the application that
# creates an object of each. The C module also builds from the installed
# headers alone, warning-free under the strict C11 flags.
include("${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake")

set(examples "${prefix}/share/kivo/examples")
set(modules "")
foreach(name IN ITEMS greeter counter adder)
  build_against_install("${examples}/${name}" "${WORK_DIR}/${name}")
  file(GLOB built "${WORK_DIR}/${name}/*.dll")
  foreach(module IN LISTS built)
    windows_path(module "${module}")
    list(APPEND modules "${module}")
  endforeach()
endforeach()
list(LENGTH modules count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "the examples built these modules: ${modules}")
endif()
build_against_install("${examples}/app" "${WORK_DIR}/app")
set(app "${WORK_DIR}/app/bin/example-app.exe")
set(tour "Hello, world!\nsecond ticket: 2\n40 + 2 = 42\n")
expect_program_output("${tour}" "${app}" ${modules})

set(adder "${WORK_DIR}/AdderModule.dll")
run_or_fail(ignored "${C_COMPILER}" -std=c11 -pedantic -Wall -Wextra -Werror
            "-I${prefix}/include" -shared "${examples}/adder/AdderModule.c" -o "${adder}")
windows_path(adder "${adder}")
list(POP_BACK modules)
expect_program_output("${tour}" "${app}" ${modules} "${adder}")
