# Installation: libKivo.so (versioned, with its soname; on Windows Kivo.dll and
# kivo.exe in bin, the import library Kivo.dll.a in lib), the public headers,
# the kivo tool, a CMake package (find_package(Kivo) gives Kivo::Kivo,
# Kivo::Headers, Kivo::kivo and kivo_add_module), a pkg-config file and the
# examples. Every installed path is relative to the prefix, so the tree can
# be moved.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(kivo_package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/Kivo")

set_target_properties(KivoHeaders PROPERTIES EXPORT_NAME Headers)
set_target_properties(kivo PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

install(TARGETS Kivo KivoHeaders kivo EXPORT KivoTargets
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"  # Kivo.dll's import library
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/kivo" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(EXPORT KivoTargets NAMESPACE Kivo:: DESTINATION "${kivo_package_dir}")

configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/KivoConfig.cmake.in"
                              "${PROJECT_BINARY_DIR}/KivoConfig.cmake"
                              INSTALL_DESTINATION "${kivo_package_dir}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/KivoConfigVersion.cmake"
                                 COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/KivoConfig.cmake"
              "${PROJECT_BINARY_DIR}/KivoConfigVersion.cmake"
              "${CMAKE_CURRENT_LIST_DIR}/KivoModule.cmake"
        DESTINATION "${kivo_package_dir}")

# The .pc file finds the prefix from its own folder (${pcfiledir}).
file(RELATIVE_PATH kivo_pc_to_prefix "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" kivo_pc_to_prefix "${kivo_pc_to_prefix}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/kivo.pc.in" "${PROJECT_BINARY_DIR}/kivo.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/kivo.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

# The examples' sources, each folder buildable on its own against this
# package, and the example modules built here, where the installed tool's
# demo finds them.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/kivo/examples")
if(TARGET example_modules)
  install(TARGETS GreeterModule CounterModule AdderModule
          LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/kivo/examples")
endif()
