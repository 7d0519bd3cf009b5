// RegistryWriteCheck: one write inside a transaction that is then abandoned.
#include "RegistryWriteCheck.h"

#include "Platform/Registry.h"
#include "RegistryFile.h"
#include "registry/RegistryLayout.h"

namespace kivo::tool {
namespace {

using platform::RegistryStatus;

// Returned by the work to abandon the transaction; no registry call gives it.
constexpr RegistryStatus kAbandoned = 0xFFFFFFFFu;

constexpr const char16_t* kProbe = u"kivo write check";

std::string StatusWords(RegistryStatus status) {
  switch (status) {
    case platform::kRegBadDatabase:
      return "it is not a registry file";
    case platform::kRegCorrupt:
      return "it is corrupt";
    case platform::kRegBusy:
      return "another process holds it";
    default:
      return "it cannot be written (read-only, or on a full or read-only disk?)";
  }
}

}  // namespace

bool RegistryTakesWrites(std::string* reason) {
  platform::Registry& registry = platform::Seam<platform::Registry>::Get();
  const RegistryStatus status = registry.Atomically([&registry] {
    platform::RegistryKey key = platform::kNoKey;
    RegistryStatus written =
        registry.CreateKey(platform::HKEY_LOCAL_MACHINE, kZentrovaKey, KEY_WRITE, &key);
    if (written != platform::kRegSuccess) return written;
    const uint32_t probe = 0;
    written = registry.SetValue(key, kProbe, platform::REG_DWORD, &probe, sizeof probe);
    // Where the registry cannot take back what the work wrote (the system
    // registry), the probe is removed, not left among the user's values.
    if (written == platform::kRegSuccess) written = registry.DeleteValue(key, kProbe);
    registry.CloseKey(key);
    return written != platform::kRegSuccess ? written : kAbandoned;
  });
  if (status == kAbandoned) return true;
  *reason = RegistryInMessages() + " refuses changes: " + StatusWords(status) +
            " (registry error " + std::to_string(status) + ")";
  return false;
}

}  // namespace kivo::tool
