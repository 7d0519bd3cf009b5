// ScanExplanation: why each file under the scanned folders was or was not registered.
#pragma once

#include <string>
#include <vector>

#include "RegistrationListing.h"

namespace kivo::tool {

struct FileVerdict {
  std::string path;
  bool registered = false;
  std::string reason;  // why it was skipped; empty when registered
};

// Walks the folders as the scan does (depth first, links to folders not
// entered) and judges each file by the scan's own rules: the name, the
// module entry in its bytes, the registrations the scan left, the modules
// it skips because they crashed a scan before. A candidate that was not
// registered otherwise is loaded once more to hear the loader's reason.
// The library itself says nothing while it scans.
[[nodiscard]] std::vector<FileVerdict> ExplainScan(const std::vector<std::string>& folders,
                                                   const RegistrationSnapshot& registered);

}  // namespace kivo::tool
