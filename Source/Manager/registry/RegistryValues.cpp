// RegistryValues: the value helpers, each opening and closing its own key.
#include "registry/RegistryValues.h"

#include <cstring>
#include <string_view>

#include "kivo/HResult.h"
#include "registry/ConsistentRead.h"
#include "registry/RegistryLayout.h"

namespace kivo {
namespace {

using platform::kRegSuccess;
using platform::Registry;
using platform::Seam;

// Writes and reads single registry values named by a path, whose last component is the value name
// and whose other components are keys. Writes go through WriteValue, which creates the keys, while
// reads by path go through ReadInKey, which opens existing keys only. ReadKeyStringValue skips
// that walk for a caller that already holds an open key. Failing registry calls come back as
// E_UNEXPECTED.
bool ValueNameFits(const char16_t* name) {
  return std::u16string_view(name).size() <= kMaxValueNameLength;
}

HRESULT WriteValue(RegistryKey root, const RegistryPath& path, uint32_t type, const void* data,
                   size_t size) {
  // Both limits are checked before CreateKeyPath runs, so a rejected name or size leaves no new
  // keys behind.
  if (!ValueNameFits(path.Last()) || size > platform::kMaxValueDataSize) return E_UNEXPECTED;
  ScopedKey key(CreateKeyPath(root, path.WithoutLast()));
  if (!key) return E_UNEXPECTED;
  platform::RegistryStatus status = Seam<Registry>::Get().SetValue(
      key.get(), path.Last(), type, data, static_cast<uint32_t>(size));
  return status == kRegSuccess ? S_OK : E_UNEXPECTED;
}

// Queries the value into `buffer` of `*size` bytes; `*size` becomes the
// value's size.
HRESULT QueryKeyValue(RegistryKey key, const char16_t* name, void* buffer, uint32_t* size) {
  if (!ValueNameFits(name)) return E_UNEXPECTED;
  platform::RegistryStatus status =
      Seam<Registry>::Get().QueryValue(key, name, nullptr, buffer, size);
  return status == kRegSuccess ? S_OK : E_UNEXPECTED;
}

// Opens the path's key for reading and runs `read` (key, value name) on
// it; the walk and the read share one read transaction.
template <class Read>
HRESULT ReadInKey(RegistryKey root, const RegistryPath& path, const Read& read) {
  return ReadConsistently(E_UNEXPECTED, [&] {
    // The key belongs to the lambda's scope, so it is closed before ReadConsistently returns, also
    // when `read` fails.
    ScopedKey key(OpenKeyPath(root, path.WithoutLast(), KEY_READ));
    if (!key) return E_UNEXPECTED;
    return read(key.get(), path.Last());
  });
}

}  // namespace

HRESULT WriteStringValue(RegistryKey root, const RegistryPath& path, const char16_t* text) {
  std::u16string_view value(text);
  // The size counts the terminator: "abc" is stored as (3 + 1) * 2 = 8 bytes, an empty text as 2.
  return WriteValue(root, path, platform::REG_SZ, value.data(),
                    (value.size() + 1) * sizeof(char16_t));
}

HRESULT WriteDwordValue(RegistryKey root, const RegistryPath& path, uint32_t value) {
  // Shifts fix the byte order whatever the host's: 0x00010203 is stored as 03 02 01 00.
  uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return WriteValue(root, path, platform::REG_DWORD, bytes, sizeof bytes);
}

HRESULT ReadKeyStringValue(RegistryKey key, const char16_t* name, RegistryText* destination) {
  char16_t buffer[RegistryText::kCapacity];
  uint32_t size = sizeof buffer;
  HRESULT result = QueryKeyValue(key, name, buffer, &size);
  if (FAILED(result)) return result;
  // An odd last byte is dropped, so 7 bytes give 3 units. Without a NUL, find returns npos and
  // substr keeps everything: at most 260 units, which RegistryText holds with a terminator of its
  // own.
  std::u16string_view text(buffer, size / sizeof(char16_t));
  destination->Assign(text.substr(0, text.find(u'\0')));
  return S_OK;
}

HRESULT ReadStringValue(RegistryKey root, const RegistryPath& path, RegistryText* destination) {
  return ReadInKey(root, path, [destination](RegistryKey key, const char16_t* name) {
    return ReadKeyStringValue(key, name, destination);
  });
}

HRESULT ReadDwordValue(RegistryKey root, const RegistryPath& path, uint32_t* destination) {
  uint8_t bytes[4];
  // A value shorter than 4 bytes replaces only the first ones, so the rest must start as the
  // caller's: over a variable of 0, the single byte 05 reads as 5.
  std::memcpy(bytes, destination, sizeof bytes);
  uint32_t size = sizeof bytes;
  HRESULT result = ReadInKey(root, path, [&](RegistryKey key, const char16_t* name) {
    return QueryKeyValue(key, name, bytes, &size);
  });
  if (FAILED(result)) return result;
  *destination = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                 uint32_t{bytes[3]} << 24;
  return S_OK;
}

}  // namespace kivo
