# What the Windows package checks share. Each check is a script run from the
# Linux side (cmake -P), where the build's tools are: it installs, cross-builds
# against the install and runs the programs under Wine, in the build's prefix.
# Given: BUILD_DIR, WORK_DIR, TOOLCHAIN, WINE_RUN, WINE_PREFIX, VERSION.
cmake_minimum_required(VERSION 3.25)

# The install, moved from where it was installed to a path with a space.
set(prefix "${WORK_DIR}/moved prefix")

# Runs a command; fails the check with its output unless it exits 0.
function(run_or_fail output_variable)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}\nexited with ${status}:\n${output}")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

# The path as a Windows program under Wine names it: on drive Z:.
function(windows_path output_variable path)
  string(REPLACE "/" "\\" path "${path}")
  set(${output_variable} "Z:${path}" PARENT_SCOPE)
endfunction()

# Configures the CMake project in `source` with the build's toolchain
# against the install, as a user cross-building for Windows does (the
# toolchain searches its own root and the ones given), and builds it.
function(build_against_install source build)
  run_or_fail(ignored "${CMAKE_COMMAND}" -S "${source}" -B "${build}"
              "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}" "-DCMAKE_FIND_ROOT_PATH=${prefix}")
  run_or_fail(ignored "${CMAKE_COMMAND}" --build "${build}")
endfunction()

# Runs a Windows program under Wine with the installed Kivo.dll found on
# PATH, as a Windows user sets it up (WINEPATH adds to Wine's PATH), on a
# registry of its own; fails unless it exits 0 and writes `expected` (in
# text mode: "\r\n" line ends).
function(expect_program_output expected program)
  windows_path(bin "${prefix}/bin")
  get_filename_component(name "${program}" NAME_WE)
  # Through a file, read byte for byte: execute_process and file(READ) as
  # text drop the "\r" of each "\r\n".
  set(written "${WORK_DIR}/${name}.out")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "WINEPATH=${bin}"
                          "KIVO_REGISTRY=package-${name}"
                          "${WINE_RUN}" "${WINE_PREFIX}" "${program}" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_FILE "${written}" ERROR_VARIABLE errors)
  file(READ "${written}" output)
  file(READ "${written}" output_bytes HEX)
  string(REPLACE "\n" "\r\n" expected_bytes "${expected}")
  string(HEX "${expected_bytes}" expected_bytes)
  if(NOT status EQUAL 0 OR NOT output_bytes STREQUAL expected_bytes)
    message(FATAL_ERROR "${program} ${ARGN}\nexited with ${status}, writing:\n${output}${errors}"
                        "where it should write, with \\r\\n line ends:\n${expected}")
  endif()
endfunction()

# Runs the installed kivo.exe under Wine with `command`, on a registry of
# its own; alerts go to a log, so nothing waits for a click. Sets
# tool_status and tool_output (both streams) in the caller.
function(run_installed_tool command)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "KIVO_REGISTRY=package-${command}"
                          "KIVO_ALERT_LOG=${WORK_DIR}/${command}-alerts.log"
                          "KIVO_DEBUG_LOG=${WORK_DIR}/${command}-debug.log"
                          "${WINE_RUN}" "${WINE_PREFIX}" "${prefix}/bin/kivo.exe" ${command} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(tool_status "${status}" PARENT_SCOPE)
  set(tool_output "${output}" PARENT_SCOPE)
endfunction()
