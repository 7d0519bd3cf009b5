// The library's own module handle, recorded by the library entry.
#pragma once

namespace kivo {

// This library's handle, as the loader knows it; null until the entry ran.
extern void* gLibraryModule;

}  // namespace kivo
