// RegistryLayout: the keys and values the library reads and writes, its access masks and limits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivo {

// Key paths below HKEY_LOCAL_MACHINE ("DebugIP": below HKEY_CURRENT_USER).
inline constexpr char16_t kZentrovaKey[] = u"Software\\Zentrova";
inline constexpr char16_t kClassesKey[] = u"Software\\Zentrova\\Classes";
inline constexpr char16_t kModulesKey[] = u"Software\\Zentrova\\Modules";
inline constexpr char16_t kAttachmentsKey[] = u"VUviv\\Attachments";
// One value per module file whose code the scan is running, or was running
// when its process died (registry/FaultedModules.h).
inline constexpr char16_t kFaultedModulesKey[] = u"Software\\Zentrova\\FaultedModules";

// Value names. The empty name is a key's default value.
inline constexpr char16_t kDefaultValue[] = u"";
inline constexpr char16_t kVersionValue[] = u"version";
inline constexpr char16_t kNameValue[] = u"name";
inline constexpr char16_t kLibraryValue[] = u"Kivo";
inline constexpr char16_t kRootDirValue[] = u"ROOTDIR";
inline constexpr char16_t kTopDirValue[] = u"TopDir";
inline constexpr char16_t kDebugIpValue[] = u"DebugIP";

// Access masks.
inline constexpr uint32_t KEY_WRITE = 0x20006;
inline constexpr uint32_t KEY_READ = 0x20019;
inline constexpr uint32_t kDeleteAccess = 0x2001F;
inline constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// String values are read through 520 bytes; key names met while deleting
// through 260 characters; value names hold at most 259 characters.
inline constexpr size_t kStringValueBytes = 520;
inline constexpr size_t kKeyNameCapacity = 260;
inline constexpr size_t kMaxValueNameLength = 259;
// A library path, terminator included.
inline constexpr size_t kPathCapacity = 260;

}  // namespace kivo
