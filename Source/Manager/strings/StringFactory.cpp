// CStringFactory: record creation and the free list.
#include "strings/StringFactory.h"

#include <cstring>
#include <new>

#include "Platform/Heap.h"
#include "strings/CopyChars.h"

namespace kivo {
namespace {

// Characters before the NUL, or kTooLong when there are more than 65,535:
// such a text is refused rather than cut to its length modulo 65,536.
constexpr uint32_t kTooLong = 0x10000;

uint32_t MeasureText(const char* text) {
  size_t length = std::strlen(text);  // faster than strnlen on the short texts that prevail
  return length < kTooLong ? static_cast<uint32_t>(length) : kTooLong;
}

// Also tells, in the same walk, whether a character is above 255.
uint32_t MeasureText(const char16_t* text, bool* needsWide) {
  char16_t seen = 0;
  uint32_t length = 0;
  for (; length < kTooLong && text[length] != u'\0'; ++length) seen |= text[length];
  *needsWide = seen > 0xFF;
  return length;
}

}  // namespace

CStringFactory::~CStringFactory() {
  while (freeList != nullptr) {
    CStringObject* record = freeList;
    freeList = record->nextFree;
    Free(record);
  }
  freeCount = 0;
}

void CStringFactory::Free(CStringObject* record) {
  platform::HeapFree(record->buffer);
  record->~CStringObject();
  platform::HeapFree(record);
}

// The head of the free list when its buffer can hold `bytes` (growing it if
// needed), else a new record with a buffer of exactly `bytes`.
CStringObject* CStringFactory::TakeRecord(uint32_t bytes, StringOwner* owner) {
  if (CStringObject* head = freeList; head != nullptr && head->EnsureCapacity(bytes, 0)) {
    freeList = head->nextFree;
    // The link shared the owner's word; one factory serves one host.
    head->owner = owner;
    --freeCount;
    return head;
  }
  void* memory = platform::HeapAllocate(sizeof(CStringObject));
  void* buffer = platform::HeapAllocate(bytes);
  if (memory == nullptr || buffer == nullptr) {
    platform::HeapFree(memory);
    platform::HeapFree(buffer);
    return nullptr;
  }
  auto* record = new (memory) CStringObject;
  record->owner = owner;
  record->buffer = buffer;
  record->capacity = bytes;
  return record;
}

template <typename Storage, typename Source>
CStringObject* CStringFactory::MakeRecord(const Source* text, uint32_t characters,
                                          StringOwner* owner) {
  CStringObject* record = TakeRecord(BufferBytes(characters, sizeof(Storage)), owner);
  if (record == nullptr) return nullptr;
  record->isWide = sizeof(Storage) == 2 ? 1 : 0;
  record->refCount = 1;
  record->length = static_cast<uint16_t>(characters);
  *CopyChars(static_cast<Storage*>(record->buffer), text, characters) = 0;
  return record;
}

CStringObject* CStringFactory::CreateFromNarrow(const char* text, uint16_t length,
                                                StringOwner* owner) {
  uint32_t characters = length == CStringObject::kMeasure ? MeasureText(text) : length;
  if (characters >= kTooLong) return nullptr;
  return MakeRecord<char>(text, characters, owner);
}

CStringObject* CStringFactory::CreateFromWide(const char16_t* text, uint16_t length,
                                              StringOwner* owner) {
  bool wide;
  uint32_t characters = length;
  if (length == CStringObject::kMeasure) {
    characters = MeasureText(text, &wide);
    if (characters >= kTooLong) return nullptr;
  } else {
    wide = CStringObject::NeedsWide(text, characters);
  }
  return wide ? MakeRecord<char16_t>(text, characters, owner)
              : MakeRecord<char>(text, characters, owner);
}

}  // namespace kivo
