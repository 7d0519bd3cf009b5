// Recording seams: the real files and libraries, with every call written down.
#pragma once

#include <string>
#include <vector>

#include "Platform/DynamicLibrary.h"
#include "Platform/Files.h"
#include "Platform/Registry.h"
#include "Platform/TextConversion.h"

namespace kivo::test {

// Passes every call to the platform's own Files and records what it saw.
class RecordingFiles final : public platform::Files {
 public:
  RecordingFiles() : real_(platform::Seam<platform::Files>::Get()) {}

  bool Open(const char16_t* path, MappedFile* file) override {
    opened.push_back(platform::Utf16ToUtf8(path));
    events.push_back(opened.back());
    return real_.Open(path, file);
  }
  bool Map(MappedFile* file) override {
    ++maps;
    return real_.Map(file);
  }
  void Close(MappedFile* file) override {
    ++closes;
    real_.Close(file);
  }
  void* OpenListing(const char16_t* directory) override {
    listed.push_back(platform::Utf16ToUtf8(directory));
    events.push_back(listed.back() + static_cast<char>(platform::kPathSeparator));
    return real_.OpenListing(directory);
  }
  bool NextEntry(void* listing, DirectoryEntry* entry) override {
    return real_.NextEntry(listing, entry);
  }
  void CloseListing(void* listing) override { real_.CloseListing(listing); }

  std::vector<std::string> opened;  // files, in the order they were opened
  std::vector<std::string> listed;  // directories, in the order they were listed
  // Both, in one sequence; a directory's entry ends with the separator.
  std::vector<std::string> events;
  int maps = 0;
  int closes = 0;

 private:
  platform::Files& real_;
};

// Passes every call to the platform's own loader and records the loads.
class RecordingLibraries final : public platform::DynamicLibrary {
 public:
  RecordingLibraries() : real_(platform::Seam<platform::DynamicLibrary>::Get()) {}

  void* Load(const char16_t* path) override {
    loaded.push_back(platform::Utf16ToUtf8(path));
    return real_.Load(path);
  }
  void* Lookup(void* handle, const char16_t* name) override { return real_.Lookup(handle, name); }
  void Free(void* handle) override {
    ++frees;
    real_.Free(handle);
  }
  size_t FileName(void* handle, char16_t* destination, size_t capacity) override {
    return real_.FileName(handle, destination, capacity);
  }
  void* HandleOf(const void* address) override { return real_.HandleOf(address); }
  unsigned LastError() override { return real_.LastError(); }

  std::vector<std::string> loaded;  // paths, in the order they were loaded
  int frees = 0;

 private:
  platform::DynamicLibrary& real_;
};

// Passes every call to the platform's own registry and counts them.
class CountingRegistry final : public platform::Registry {
 public:
  using Key = platform::RegistryKey;
  using Status = platform::RegistryStatus;

  CountingRegistry() : real_(platform::Seam<platform::Registry>::Get()) {}

  Status CreateKey(Key parent, const char16_t* subkey, uint32_t access, Key* result) override {
    ++calls;
    return real_.CreateKey(parent, subkey, access, result);
  }
  Status OpenKey(Key parent, const char16_t* subkey, uint32_t access, Key* result) override {
    ++calls;
    return real_.OpenKey(parent, subkey, access, result);
  }
  Status CloseKey(Key key) override {
    ++calls;
    return real_.CloseKey(key);
  }
  Status SetValue(Key key, const char16_t* name, uint32_t type, const void* data,
                  uint32_t size) override {
    ++calls;
    return real_.SetValue(key, name, type, data, size);
  }
  Status QueryValue(Key key, const char16_t* name, uint32_t* type, void* data,
                    uint32_t* size) override {
    ++calls;
    return real_.QueryValue(key, name, type, data, size);
  }
  Status DeleteValue(Key key, const char16_t* name) override {
    ++calls;
    return real_.DeleteValue(key, name);
  }
  Status QueryInfoKey(Key key, uint32_t* subkeys, uint32_t* values) override {
    ++calls;
    return real_.QueryInfoKey(key, subkeys, values);
  }
  Status EnumKey(Key key, uint32_t index, char16_t* name, uint32_t* length) override {
    ++calls;
    return real_.EnumKey(key, index, name, length);
  }
  Status EnumValue(Key key, uint32_t index, char16_t* name, uint32_t* nameLength, uint32_t* type,
                   void* data, uint32_t* size) override {
    ++calls;
    return real_.EnumValue(key, index, name, nameLength, type, data, size);
  }
  Status DeleteKey(Key key, const char16_t* subkey) override {
    ++calls;
    return real_.DeleteKey(key, subkey);
  }
  Status FlushKey(Key key) override {
    ++calls;
    ++flushes;
    return real_.FlushKey(key);
  }
  // Nested ones join the outer transaction, so only the outermost count.
  Status Atomically(const std::function<Status()>& work) override {
    ++calls;
    if (depth_ == 0) ++transactions;
    if (refuseTransactions) return platform::kRegBusy;
    ++depth_;
    Status status = real_.Atomically(work);
    --depth_;
    return status;
  }
  Status ReadTogether(const std::function<Status()>& work) override {
    ++calls;
    return real_.ReadTogether(work);
  }

  int calls = 0;
  int flushes = 0;
  int transactions = 0;  // outermost ones
  // As when another process holds the file's write lock past the timeout.
  bool refuseTransactions = false;

 private:
  platform::Registry& real_;
  int depth_ = 0;
};

}  // namespace kivo::test
