# Test programs not yet built for Windows: each still calls POSIX directly
# (or needs a module that cannot be linked as a PE DLL as it stands). They
# are defined, so their areas' settings apply, but neither built nor run.
set(kivo_windows_pending_tests
    debug_message_tests      # arpa/inet.h for the byte order
    debug_sink_tests         # ForwardingLoader.h: POSIX sockets
    trace_tests              # ForwardingLoader.h: POSIX sockets
    listen_tests             # POSIX sockets and processes
    host_tests               # HostLifetimeTest.cpp reads the block with shm_open
    missing_class_tests      # dlopen
    reg_tool_tests           # fork and wait
    registration_tests       # SharedFileTest.cpp: fork and wait
    services_internal_tests  # ParseMemInfo, the /proc reader, is POSIX's
    module_export_tests      # dlopen
    module_platform_tests    # link.h, mkfifo
    module_scan_tests        # link.h
    module_tool_tests        # fork and wait
    example_tests            # dlopen
)
