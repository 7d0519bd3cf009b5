# GoogleTest built for the target from the sources Debian's googletest
# package installs, as the host's library cannot be linked into PE programs.
# They define GTest::gtest and GTest::gtest_main themselves.
set(kivo_googletest_sources /usr/src/googletest CACHE PATH "GoogleTest's source tree")
if(NOT EXISTS "${kivo_googletest_sources}/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest's sources are missing: install the googletest package")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory("${kivo_googletest_sources}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
# Its sources are not ours to hold to our warnings.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

# Tests are listed when ctest starts, under the same server as they run.
set(kivo_test_discovery DISCOVERY_MODE PRE_TEST)
# Every test runs with the prefix's server up; the last one removes the
# registries the tests kept apart under HKCU and stops the server.
add_test(NAME wine_session_stop
         COMMAND sh -c "\"$0\" \"$1\" reg delete 'HKCU\\Software\\Kivo\\Registries' /f >/dev/null 2>&1; WINEPREFIX=\"$1\" wineserver -k"
                 "${PROJECT_SOURCE_DIR}/cmake/windows/wine-run" "${CMAKE_BINARY_DIR}/wine")
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine_session)
set(kivo_test_fixtures FIXTURES_REQUIRED wine_session)
