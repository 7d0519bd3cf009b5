// A library with one export: something real for registrations to name.
extern "C" __attribute__((visibility("default"))) int KivoRegistryTestLibrary() { return 1; }
