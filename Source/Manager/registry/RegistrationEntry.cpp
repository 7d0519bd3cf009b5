// RegistrationEntry: reading the stored version, writing the three values, removing the key.
#include "registry/RegistrationEntry.h"

#include "Platform/Registry.h"
#include "kivo/HResult.h"
#include "registry/CollectedEntries.h"
#include "registry/GuidText.h"
#include "registry/KeyDeletion.h"
#include "registry/RegistryLayout.h"
#include "registry/RegistryValues.h"

namespace kivo {

using platform::HKEY_LOCAL_MACHINE;

namespace {

bool ReadStoredVersion(const char16_t* collection, const GuidText& text, uint32_t* stored) {
  return SUCCEEDED(
      ReadDwordValue(HKEY_LOCAL_MACHINE, {collection, text.c_str(), kVersionValue}, stored));
}

HRESULT WriteEntryValues(const char16_t* collection, const GuidText& text,
                         const char16_t* defaultValue, uint32_t version, const char16_t* name) {
  if (FAILED(WriteStringValue(HKEY_LOCAL_MACHINE, {collection, text.c_str(), kDefaultValue},
                              defaultValue))) {
    return KIVO_E_CANNOT_REGISTER;
  }
  (void)WriteDwordValue(HKEY_LOCAL_MACHINE, {collection, text.c_str(), kVersionValue}, version);
  (void)WriteStringValue(HKEY_LOCAL_MACHINE, {collection, text.c_str(), kNameValue}, name);
  return S_OK;
}

}  // namespace

bool AcceptEntryVersion(const char16_t* collection, const GUID& id, uint32_t version) {
  if (const CollectedEntries* collected = ActiveCollection()) {
    const uint32_t* stored = collected->Version(collection, id);
    return stored == nullptr || version >= *stored;
  }
  uint32_t stored = 0;
  return !ReadStoredVersion(collection, GuidToText(id), &stored) || version >= stored;
}

// The values go in one transaction: one commit instead of one per value,
// with what is stored unchanged, since the transaction keeps whatever the
// writes did. When it cannot begin, the writes go one by one; when it
// cannot commit, nothing is stored.
HRESULT WriteEntry(const char16_t* collection, const GUID& id, const char16_t* defaultValue,
                   uint32_t version, const char16_t* name) {
  if (CollectedEntries* collected = ActiveCollection()) {
    return collected->Record(collection, id, defaultValue, version, name) ? S_OK : E_OUTOFMEMORY;
  }
  GuidText text = GuidToText(id);
  HRESULT result = KIVO_E_CANNOT_REGISTER;
  bool ran = false;
  platform::RegistryStatus status = platform::Seam<platform::Registry>::Get().Atomically([&] {
    ran = true;
    result = WriteEntryValues(collection, text, defaultValue, version, name);
    return platform::kRegSuccess;
  });
  if (status == platform::kRegSuccess) return result;
  return ran ? KIVO_E_CANNOT_REGISTER
             : WriteEntryValues(collection, text, defaultValue, version, name);
}

HRESULT RemoveEntry(const char16_t* collection, const GUID& id, uint32_t version) {
  if (CollectedEntries* collected = ActiveCollection()) {
    const uint32_t* stored = collected->Version(collection, id);
    if (stored == nullptr) return KIVO_E_NOTHING_TO_REMOVE;
    if (*stored == version) collected->Remove(collection, id);
    return S_OK;
  }
  GuidText text = GuidToText(id);
  uint32_t stored = 0;
  if (!ReadStoredVersion(collection, text, &stored)) return KIVO_E_NOTHING_TO_REMOVE;
  if (stored == version) DeleteKeyTree(HKEY_LOCAL_MACHINE, {collection, text.c_str()});
  return S_OK;
}

}  // namespace kivo
