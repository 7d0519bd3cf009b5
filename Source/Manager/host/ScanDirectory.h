// ScanDirectory: walks a directory tree and registers every module DLL in it.
#pragma once

#include "host/ScanPath.h"

namespace kivo {

class CHost;

// Depth-first: each subdirectory is walked when the listing reaches it.
// Candidates (HasModuleFileName, then MentionsModuleEntry) are loaded and
// run through a registration pass in register mode, except those that took
// a process down before and have not changed since (FaultedModules). `directory` is used as
// the walk's buffer and holds its original text again on return. Symbolic
// links to directories are not entered (the listing never reports them as
// directories), so the walk always ends.
void ScanDirectory(CHost& host, ScanPath& directory);

}  // namespace kivo
