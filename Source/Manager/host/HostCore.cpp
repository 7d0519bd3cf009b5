// The host's construction, publication, lifetime and version.
#include <mutex>
#include <new>

#include "common/ReferenceHolder.h"
#include "common/RequiredPointers.h"
#include "host/Host.h"
#include "host/HostInstance.h"
#include "host/HostPublication.h"
#include "kivo/Guids.h"
#include "kivo/HResult.h"
#include "strings/StringFactory.h"

namespace kivo {
namespace {

constexpr uint32_t kVersionMajor = 5;
constexpr uint32_t kVersionMinor = 1;
constexpr uint32_t kVersionBuild = 987;
constexpr char kVersionText[] = "5.1.0.0987";

}  // namespace

// A host whose factory could not be allocated still works, without strings.
CHostBase::CHostBase() { stringFactory = new (std::nothrow) CStringFactory; }

// Final release has destroyed the factory already; this frees it for a
// host that ends any other way.
CHostBase::~CHostBase() { delete stringFactory; }

HRESULT CHostBase::QueryInterface(const GUID& iid, void** out) {
  if (out == nullptr || IsNullReference(&iid)) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IHost) {
    *out = static_cast<IHost*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

uint32_t CHostBase::AddRef() { return ++refCount; }

HRESULT CHostBase::GetVersion(uint32_t* major, uint32_t* minor, uint32_t* build, IString** text) {
  if (major != nullptr) *major = kVersionMajor;
  if (minor != nullptr) *minor = kVersionMinor;
  if (build != nullptr) *build = kVersionBuild;
  if (text == nullptr) return S_OK;
  ReleaseHeld(text);
  return CreateNarrowString(kVersionText, text);
}

CHost::CHost() { PublishHost(static_cast<IHost*>(this)); }

CHost::~CHost() = default;

// The count reaches 0 only under the acquisition lock, so no GetHost can
// pick up a host that is being destroyed. A release that leaves other
// references needs no lock: it cannot be the last one.
uint32_t CHost::Release() {
  uint32_t count = refCount.load(std::memory_order_relaxed);
  while (count > 1) {
    if (refCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
      return count - 1;
    }
  }
  return ReleaseLocked();
}

uint32_t CHost::ReleaseLocked() {
  std::lock_guard<std::recursive_mutex> lock(HostLifetimeMutex());
  const uint32_t count = --refCount;
  if (count == 0) DestroyHost();
  return count;
}

// Final release. The counted references the host holds in its error
// record and its class declarations go first, while the host is whole: their
// releases may reach the host again, so a reference is held for them; a host
// they keep alive is not destroyed.
void CHost::DestroyHost() {
  ++refCount;
  ClearError();
  classDeclarations.Clear();
  if (--refCount != 0) return;

  modules.ClearRecords();
  modules.DeleteCache();
  delete stringFactory;
  stringFactory = nullptr;

  debugChannel.Close();

  if (gHOST == this) gHOST = nullptr;
  WithdrawHost();

  modules.ClearUnused();
  delete this;
}

}  // namespace kivo
