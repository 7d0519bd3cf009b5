# What of the test suite does not run on Windows, and why.
#
# Test programs not yet built for Windows: each still calls POSIX directly,
# or checks what only the POSIX layer has (the SQLite file, ELF images,
# shared memory names). They are defined, so their areas' settings apply,
# but neither built nor run.
set(kivo_windows_pending_tests)

# Test sources left out of their programs on Windows, for the same reasons;
# the rest of each program runs.
set(kivo_windows_pending_sources)

# Tests built and listed, but whose expectation is POSIX's: on Windows the
# system answers otherwise, by design. Reported as not run (disabled). Where
# the system differs, a test's POSIX part is built for POSIX alone and a
# Windows test beside it checks what the system does; what is listed here
# waits for a change elsewhere.
set(kivo_windows_differing_tests)
if(kivo_windows_differing_tests)
  set(kivo_windows_disabled_tests_file "${CMAKE_BINARY_DIR}/WindowsDifferingTests.cmake")
  list(JOIN kivo_windows_differing_tests "\" \"" kivo_quoted_tests)
  file(WRITE "${kivo_windows_disabled_tests_file}"
       "set_tests_properties(\"${kivo_quoted_tests}\" PROPERTIES DISABLED TRUE)\n")
endif()
