# Cross-compiles for 64-bit Windows with mingw-w64's posix-threads compilers
# (the win32-threads ones lack std::thread). The tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(kivo_mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${kivo_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kivo_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${kivo_mingw_triple}-windres)
set(CMAKE_DLLTOOL ${kivo_mingw_triple}-dlltool)
# Roots a caller gives (an installed Kivo, say) are searched too.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${kivo_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The DLLs and programs stand alone: no libgcc, libstdc++ or winpthread DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
# Programs built here run under Wine, in a prefix inside the build tree.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run;${CMAKE_BINARY_DIR}/wine")
# Windows finds a program's DLLs beside it: Kivo.dll, the tests and the
# tool share one folder (module DLLs stay where their tests expect them).
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
