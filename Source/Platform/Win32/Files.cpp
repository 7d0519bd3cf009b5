// Files: CreateFileW and file mappings, FindFirstFileW listings.
#include "Platform/Files.h"

#include <windows.h>

#include <new>
#include <string>

#include "Platform/TextConversion.h"
#include "Platform/Win32/HandleNumber.h"
#include "Platform/Win32/WideText.h"

namespace kivo::platform {
namespace {

// 100-ns intervals from 1601 to 1970, which the file times count from.
constexpr int64_t kIntervalsBefore1970 = 116444736000000000;

// An enumeration in progress. FindFirstFileW returns the first entry together with the handle, so
// `next` holds an entry already fetched but not yet handed out, and `hasNext` says whether it is
// valid.
struct Listing {
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW next{};
  bool hasNext = false;
};

class Win32Files final : public Files {
 public:
  // On success the record owns the handle until Close; nothing is mapped before Map is called.
  bool Open(const char16_t* path, MappedFile* file) override {
    *file = MappedFile{};
    if (path == nullptr) return false;
    // Other processes may read, rename or delete the file while it is open, but cannot open it for
    // writing, so its size holds.
    HANDLE handle = CreateFileW(AsWide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    FILETIME written{};
    // A pipe or a device is no file to map; a directory does not open here.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size) ||
        !GetFileTime(handle, nullptr, nullptr, &written)) {
      CloseHandle(handle);
      return false;
    }
    file->handle = HandleNumber(handle);
    file->size = static_cast<uint64_t>(size.QuadPart);
    const auto intervals =
        static_cast<int64_t>((uint64_t{written.dwHighDateTime} << 32) | written.dwLowDateTime);
    // Intervals of 100 ns become nanoseconds since 1970: 116444736010000000 leaves 10000000
    // intervals, which is 1000000000 ns, one second. Earlier times come out negative.
    file->modified = (intervals - kIntervalsBefore1970) * 100;
    return true;
  }

  bool Map(MappedFile* file) override {
    // The system refuses to map an empty file, so one that opened well still returns false here,
    // and its handle stays open for Close.
    if (file->handle == -1 || file->size == 0) return false;
    HANDLE mapping =
        CreateFileMappingW(HandleFromNumber(file->handle), nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr) return false;
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    // The view keeps the mapping alive.
    CloseHandle(mapping);
    if (view == nullptr) return false;
    file->view = view;
    return true;
  }

  void Close(MappedFile* file) override {
    if (file->view != nullptr) UnmapViewOfFile(file->view);
    if (file->handle != -1) CloseHandle(HandleFromNumber(file->handle));
    *file = MappedFile{};
  }

  void* OpenListing(const char16_t* directory) override {
    if (directory == nullptr) return nullptr;
    std::u16string pattern(directory);
    // "C:\data" becomes "C:\data\*" and "C:\data\" gains only the star. An empty directory gives
    // "*", which lists the working directory.
    if (!pattern.empty() && !IsPathSeparator(pattern.back())) pattern += kPathSeparator;
    pattern += u'*';
    auto* listing = new (std::nothrow) Listing;
    if (listing == nullptr) return nullptr;
    // The star also matches "." and "..", which NextEntry hands out like other entries.
    listing->find = FindFirstFileW(AsWide(pattern.c_str()), &listing->next);
    if (listing->find == INVALID_HANDLE_VALUE) {
      delete listing;
      return nullptr;
    }
    listing->hasNext = true;
    return listing;
  }

  bool NextEntry(void* opened, DirectoryEntry* entry) override {
    auto* listing = static_cast<Listing*>(opened);
    if (!listing->hasNext) return false;
    const WIN32_FIND_DATAW& found = listing->next;
    size_t length = 0;
    // A name too long for the entry is cut to kMaxEntryName - 1 units, leaving room for the
    // terminator.
    while (length + 1 < kMaxEntryName && found.cFileName[length] != 0) {
      entry->name[length] = static_cast<char16_t>(found.cFileName[length]);
      ++length;
    }
    entry->name[length] = 0;
    // A reparse point (a link or a junction) is never entered.
    DWORD attributes = found.dwFileAttributes;
    entry->isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    // `found` refers to this same buffer, so the entry must be copied out before the next one
    // overwrites it. A failure here ends the listing.
    listing->hasNext = FindNextFileW(listing->find, &listing->next) != FALSE;
    return true;
  }

  void CloseListing(void* opened) override {
    auto* listing = static_cast<Listing*>(opened);
    if (listing == nullptr) return;
    FindClose(listing->find);
    delete listing;
  }
};

}  // namespace

const char16_t kPathSeparator = u'\\';

// The system takes either.
bool IsPathSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  std::u16string wide = Utf8ToUtf16(path);
  // With no buffer the call returns the room needed with the terminator, and with one the length
  // without it: "C:\a" gives 5, then 4.
  DWORD needed = GetFullPathNameW(AsWide(wide.c_str()), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::u16string full(needed, u'\0');
  DWORD length = GetFullPathNameW(AsWide(wide.c_str()), needed, AsWide(full.data()), nullptr);
  // A working directory changed between the two calls can make the path outgrow the buffer; the
  // path is then returned as given.
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  return Utf16ToUtf8(full);
}

template <>
Files& Seam<Files>::Default() {
  static Win32Files instance;
  return instance;
}

}  // namespace kivo::platform
