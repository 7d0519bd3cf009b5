# An outside project finds the installed Kivo with find_package(Kivo 5):
# Kivo::Kivo names Kivo.dll in bin and links its import library in lib; the
# program runs with a module built by the installed kivo_add_module. The
# same sources build from the pkg-config flags alone.
include("${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake")

set(build "${WORK_DIR}/consumer-cmake")
build_against_install("${CONSUMER_SOURCE}" "${build}")
file(READ "${build}/package-files.txt" named)
set(expected "${prefix}/bin/Kivo.dll\n${prefix}/lib/Kivo.dll.a\n${prefix}/bin/kivo.exe\n")
if(NOT named STREQUAL expected)
  message(FATAL_ERROR "the package's targets name:\n${named}where the install has:\n${expected}")
endif()
windows_path(module "${build}/ConsumerModule.dll")
expect_program_output("Kivo ${VERSION} installed\n" "${build}/bin/consumer.exe" "${module}")

# pkg-config's flags. The runtime is linked in as the toolchain does it,
# Kivo.dll through its import library: -static alone would take only
# static archives.
set(ENV{PKG_CONFIG_PATH} "${prefix}/lib/pkgconfig")
run_or_fail(cflags pkg-config --cflags kivo)
run_or_fail(libs pkg-config --libs kivo)
separate_arguments(cflags UNIX_COMMAND "${cflags}")
separate_arguments(libs UNIX_COMMAND "${libs}")
set(consumer "${WORK_DIR}/consumer-pkg-config.exe")
set(module "${WORK_DIR}/ConsumerModule.dll")
run_or_fail(ignored "${CXX_COMPILER}" -std=c++20 -static ${cflags} "${CONSUMER_SOURCE}/Consumer.cpp"
            -o "${consumer}" -Wl,-Bdynamic ${libs} -Wl,-Bstatic)
run_or_fail(ignored "${CXX_COMPILER}" -std=c++20 -static -shared ${cflags}
            "${CONSUMER_SOURCE}/ConsumerModule.cpp" -o "${module}")
windows_path(module "${module}")
expect_program_output("Kivo ${VERSION} installed\n" "${consumer}" "${module}")
