// RegistrationEntry: reading the stored version, writing the three values, removing the key.
#include "registry/RegistrationEntry.h"

#include "Platform/Registry.h"
#include "kivo/HResult.h"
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

}  // namespace

bool AcceptEntryVersion(const char16_t* collection, const GUID& id, uint32_t version) {
  uint32_t stored = 0;
  return !ReadStoredVersion(collection, GuidToText(id), &stored) || version >= stored;
}

HRESULT WriteEntry(const char16_t* collection, const GUID& id, const char16_t* defaultValue,
                   uint32_t version, const char16_t* name) {
  GuidText text = GuidToText(id);
  if (FAILED(WriteStringValue(HKEY_LOCAL_MACHINE, {collection, text.c_str(), kDefaultValue},
                              defaultValue))) {
    return KIVO_E_CANNOT_REGISTER;
  }
  (void)WriteDwordValue(HKEY_LOCAL_MACHINE, {collection, text.c_str(), kVersionValue}, version);
  (void)WriteStringValue(HKEY_LOCAL_MACHINE, {collection, text.c_str(), kNameValue}, name);
  return S_OK;
}

HRESULT RemoveEntry(const char16_t* collection, const GUID& id, uint32_t version) {
  GuidText text = GuidToText(id);
  uint32_t stored = 0;
  if (!ReadStoredVersion(collection, text, &stored)) return KIVO_E_NOTHING_TO_REMOVE;
  if (stored == version) DeleteKeyTree(HKEY_LOCAL_MACHINE, {collection, text.c_str()});
  return S_OK;
}

}  // namespace kivo
