// SelfRegistration: DllRegisterServer and DllUnregisterServer, the library's own path.
#include "Platform/Registry.h"
#include "exports/Export.h"
#include "exports/LibraryEntry.h"
#include "kivo/HResult.h"
#include "registry/KeyPaths.h"
#include "registry/LibraryPath.h"
#include "registry/RegistryLayout.h"
#include "registry/RegistryValues.h"

using kivo::platform::HKEY_LOCAL_MACHINE;

// "Kivo" under HKEY_LOCAL_MACHINE "Software\Zentrova": where this library lies.
KIVO_EXPORT HRESULT DllRegisterServer(void) {
  kivo::RegistryText path;
  if (!kivo::GetLibraryPath(kivo::gLibraryModule, &path)) return KIVO_E_CANNOT_REGISTER;
  HRESULT written = kivo::WriteStringValue(HKEY_LOCAL_MACHINE,
                                           {kivo::kZentrovaKey, kivo::kLibraryValue}, path.c_str());
  return FAILED(written) ? KIVO_E_CANNOT_REGISTER : S_OK;
}

// Removes the value only; a missing key or value is no failure.
KIVO_EXPORT HRESULT DllUnregisterServer(void) {
  kivo::ScopedKey key(
      kivo::OpenKeyPath(HKEY_LOCAL_MACHINE, {kivo::kZentrovaKey}, kivo::KEY_ALL_ACCESS));
  if (key) {
    kivo::platform::Registry& registry = kivo::platform::Seam<kivo::platform::Registry>::Get();
    (void)registry.DeleteValue(key.get(), kivo::kLibraryValue);
  }
  return S_OK;
}
