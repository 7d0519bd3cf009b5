// String object lifetime, capacity and the in-place width conversions.
#include "strings/StringObject.h"

#include <cassert>

#include "Platform/Heap.h"
#include "common/RequiredPointers.h"
#include "kivo/Guids.h"
#include "kivo/HResult.h"
#include "strings/StringFactory.h"
#include "strings/StringOwner.h"

namespace kivo {
namespace {

constexpr uint16_t kSaturatedCount = 0xFFFF;

// Gives back the end of the block when `bytes` is smaller than the
// capacity. A failed resize keeps the old block.
void ShrinkBuffer(CStringObject& string, uint32_t bytes) {
  if (bytes >= string.capacity) return;
  void* shrunk = platform::HeapResize(string.buffer, bytes);
  if (shrunk == nullptr) return;
  string.buffer = shrunk;
  string.capacity = bytes;
}

}  // namespace

HRESULT CStringObject::QueryInterface(const GUID& iid, void** out) {
  if (out == nullptr || IsNullReference(&iid)) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IString) {
    *out = static_cast<IString*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

// A count at 65,535 stays there: wrapping to 0 would free a live object,
// so a saturated object is never freed.
uint32_t CStringObject::AddRef() {
  if (refCount != kSaturatedCount) ++refCount;
  return refCount;
}

uint32_t CStringObject::Release() {
  assert(refCount != 0 && "released more often than referenced");
  if (refCount == kSaturatedCount) return refCount;
  if (--refCount != 0) return refCount;
  owner->stringFactory->Recycle(this);
  return 0;
}

uint32_t CStringObject::GetLength() { return length; }

void* CStringObject::GrowBuffer(uint32_t bytes, uint32_t keep) {
  assert(bytes > capacity && keep <= capacity);
  void* grown;
  if (keep == 0) {
    grown = platform::HeapAllocate(bytes);
    if (grown == nullptr) return nullptr;
    platform::HeapFree(buffer);
  } else {
    // realloc keeps the leading bytes and, on failure, the old block.
    grown = platform::HeapResize(buffer, bytes);
    if (grown == nullptr) return nullptr;
  }
  buffer = grown;
  capacity = bytes;
  return buffer;
}

bool CStringObject::GrowForEdit(uint32_t characters) {
  const uint32_t width = Width();
  uint32_t bytes = BufferBytes(characters, width);
  if (bytes >= kGrowthBytes) {
    const uint32_t largest = BufferBytes(IString::kMaxLength, width);
    const uint32_t doubled = capacity < largest / 2 ? capacity * 2 : largest;
    if (doubled > bytes) bytes = doubled;
  }
  return GrowBuffer(bytes, (length + 1u) * width) != nullptr;
}

HRESULT CStringObject::Reserve(uint32_t count, uint32_t wideFlag) {
  if (count > IString::kMaxLength) return E_OUTOFMEMORY;
  uint32_t characters = count > length ? count : length;
  uint32_t bytes;
  uint32_t keep;
  if (isWide) {
    bytes = BufferBytes(characters, 2);
    keep = 2u * (length + 1u);
  } else {
    bytes = BufferBytes(characters, wideFlag != 0 ? 2 : 1);
    keep = length + 1u;
  }
  return EnsureCapacity(bytes, keep) != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CStringObject::Compact() {
  if (isWide) {
    if (NeedsWide(WideChars(), length)) {
      ShrinkBuffer(*this, BufferBytes(length, 2));
      return S_OK;
    }
    Narrow();
  }
  ShrinkBuffer(*this, BufferBytes(length, 1));
  return S_OK;
}

HRESULT CStringObject::Widen() {
  assert(!isWide);
  HRESULT result = Reserve(length, 1);
  if (FAILED(result)) return result;
  // Backwards, so that each byte is read before its unit overwrites it.
  const auto* narrow = reinterpret_cast<const uint8_t*>(buffer);
  char16_t* wide = WideChars();
  wide[length] = u'\0';
  for (uint32_t i = length; i-- > 0;) wide[i] = narrow[i];
  isWide = 1;
  return S_OK;
}

HRESULT CStringObject::Narrow() {
  assert(isWide);
  const char16_t* wide = WideChars();
  char* narrow = NarrowChars();
  for (uint32_t i = 0; i < length; ++i) narrow[i] = static_cast<char>(wide[i]);
  narrow[length] = '\0';
  isWide = 0;
  return S_OK;
}

// No early exit: the branch-free walk is vectorised and wins on short texts.
bool CStringObject::NeedsWide(const char16_t* text, uint32_t count) {
  char16_t seen = 0;
  for (uint32_t i = 0; i < count; ++i) seen |= text[i];
  return seen > 0xFF;
}

bool CStringObject::NeedsWide(const char16_t* text) {
  for (; *text != u'\0'; ++text) {
    if (*text > 0xFF) return true;
  }
  return false;
}

}  // namespace kivo
