// Registry: the device's registry semantics over the SQLite file.
#include "Platform/Registry.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/Posix/Registry/RegistryCursor.h"
#include "Platform/Posix/Registry/RegistryDatabase.h"
#include "Platform/Posix/Registry/RegistryFileCopy.h"
#include "Platform/Posix/Registry/RegistryLocation.h"

namespace kivo::platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Length of `text` up to `limit + 1`, so that a longer text is seen.
size_t BoundedLength(const char16_t* text, size_t limit) {
  size_t length = 0;
  if (text != nullptr) {
    while (length <= limit && text[length] != 0) ++length;
  }
  return length;
}

std::span<const uint8_t> AsBytes(std::u16string_view name) {
  return {reinterpret_cast<const uint8_t*>(name.data()), name.size() * sizeof(char16_t)};
}

// Big-endian, so that the stored bytes sort as the folded characters do.
void AppendFolded(std::u16string_view name, Bytes* folded) {
  size_t at = folded->size();
  folded->resize(at + name.size() * 2);
  for (char16_t c : name) {
    char16_t upper = FoldNameCase(c);
    (*folded)[at++] = static_cast<uint8_t>(upper >> 8);
    (*folded)[at++] = static_cast<uint8_t>(upper & 0xFF);
  }
}

Bytes Folded(std::u16string_view name) {
  Bytes folded;
  AppendFolded(name, &folded);
  return folded;
}

// The folded names of `levels` joined by (folded) backslashes, which no
// level holds: one path names one sequence of levels.
Bytes FoldedPath(const std::vector<std::u16string_view>& levels) {
  size_t size = 0;
  for (std::u16string_view level : levels) size += level.size() * 2 + 2;
  Bytes path;
  path.reserve(size);
  for (std::u16string_view level : levels) {
    if (!path.empty()) path.insert(path.end(), {0x00, 0x5C});
    AppendFolded(level, &path);
  }
  return path;
}

// A stored name back as text, copied into `destination` of `*length`
// characters (NUL included) with the device's rules.
RegistryStatus CopyName(std::span<const uint8_t> stored, char16_t* destination, uint32_t* length) {
  if (destination == nullptr || length == nullptr) return kRegInvalidParameter;
  size_t characters = stored.size() / sizeof(char16_t);
  if (characters + 1 > *length) return kRegMoreData;
  if (characters != 0) std::memcpy(destination, stored.data(), characters * sizeof(char16_t));
  destination[characters] = 0;
  *length = static_cast<uint32_t>(characters);
  return kRegSuccess;
}

RegistryStatus CopyData(uint32_t storedType, std::span<const uint8_t> stored, uint32_t* type,
                        void* data, uint32_t* size) {
  if (data != nullptr && size == nullptr) return kRegInvalidParameter;
  if (type != nullptr) *type = storedType;
  if (size == nullptr) return kRegSuccess;
  uint32_t capacity = *size;
  *size = static_cast<uint32_t>(stored.size());
  if (data == nullptr) return kRegSuccess;
  if (stored.size() > capacity) return kRegMoreData;
  if (!stored.empty()) std::memcpy(data, stored.data(), stored.size());
  return kRegSuccess;
}

// The levels of a subkey name. A leading backslash or an empty level in
// the middle is a bad path; one trailing backslash is ignored.
RegistryStatus SplitSubkey(const char16_t* subkey, std::vector<std::u16string_view>* levels) {
  if (subkey == nullptr) return kRegSuccess;
  std::u16string_view rest(subkey);
  if (!rest.empty() && rest.back() == u'\\') rest.remove_suffix(1);
  if (rest.empty()) return kRegSuccess;
  for (;;) {
    size_t separator = rest.find(u'\\');
    std::u16string_view level = rest.substr(0, separator);
    if (level.empty()) return kRegBadPathName;
    if (level.size() > kMaxKeyNameLength) return kRegInvalidParameter;
    levels->push_back(level);
    if (separator == std::u16string_view::npos) return kRegSuccess;
    rest.remove_prefix(separator + 1);
  }
}

// Ends a BeginRead when the scope ends, also when the work throws.
class ReadScope {
 public:
  explicit ReadScope(RegistryDatabase& database) : database_(database) {}
  ~ReadScope() { database_.EndRead(); }
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;

 private:
  RegistryDatabase& database_;
};

bool IsRoot(int64_t id) { return id == kLocalMachineId || id == kCurrentUserId; }

// The statements that find a subkey or a value by its index, and the
// column that places a row in their order.
struct EnumerationOrder {
  RegistryQuery at, from, after;
  int placeColumn;
  bool blobPlace;
};
constexpr EnumerationOrder kChildOrder = {RegistryQuery::kChildAt, RegistryQuery::kChildFrom,
                                          RegistryQuery::kChildAfter, 2, true};
constexpr EnumerationOrder kValueOrder = {RegistryQuery::kValueAt, RegistryQuery::kValueFrom,
                                          RegistryQuery::kValueAfter, 3, false};

struct OpenKeyRecord {
  int64_t id;
  uint64_t generation;  // of the connection the handle was opened on
};

class SqliteRegistry final : public Registry {
 public:
  RegistryStatus CreateKey(RegistryKey parent, const char16_t* subkey, uint32_t,
                           RegistryKey* result) override {
    return Guarded([&] { return OpenOrCreate(parent, subkey, true, result); });
  }

  RegistryStatus OpenKey(RegistryKey parent, const char16_t* subkey, uint32_t,
                         RegistryKey* result) override {
    return Guarded([&] { return OpenOrCreate(parent, subkey, false, result); });
  }

  RegistryStatus CloseKey(RegistryKey key) override {
    return Guarded([&] {
      if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return kRegSuccess;
      return handles_.erase(static_cast<uint64_t>(key)) != 0 ? kRegSuccess : kRegInvalidHandle;
    });
  }

  RegistryStatus SetValue(RegistryKey key, const char16_t* name, uint32_t type, const void* data,
                          uint32_t size) override {
    return Guarded([&] {
      size_t nameLength = BoundedLength(name, kMaxValueNameLength);
      if (nameLength > kMaxValueNameLength || size > kMaxValueDataSize ||
          (data == nullptr && size != 0)) {
        return kRegInvalidParameter;
      }
      int64_t id = 0;
      RegistryStatus status = Resolve(key, &id);
      if (status != kRegSuccess) return status;
      std::u16string_view valueName(name != nullptr ? name : u"", nameLength);
      std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), size);
      database_->NoteWrite();
      // One statement, which checks that the key is still there: atomic on
      // its own, so it needs neither a transaction nor a savepoint.
      RegistryStatement upsert(database_->Prepared(RegistryQuery::kUpsertValue));
      upsert.Bind(1, id).Bind(2, AsBytes(valueName)).Bind(3, Folded(valueName));
      upsert.Bind(4, int64_t{type}).Bind(5, bytes);
      int step = upsert.Step();
      if (step != SQLITE_DONE) return database_->StatusOf(step);
      return database_->Changes() != 0 ? kRegSuccess : kRegKeyDeleted;
    });
  }

  RegistryStatus QueryValue(RegistryKey key, const char16_t* name, uint32_t* type, void* data,
                            uint32_t* size) override {
    return Guarded([&] {
      int64_t id = 0;
      std::u16string_view valueName;
      RegistryStatus status = ResolveValue(key, name, &id, &valueName);
      if (status != kRegSuccess) return status;
      Bytes folded = Folded(valueName);
      RegistryStatement find(database_->Prepared(RegistryQuery::kFindValue));
      find.Bind(1, id).Bind(2, folded);
      int step = find.Step();
      if (step == SQLITE_ROW) {
        return CopyData(static_cast<uint32_t>(find.Integer(0)), find.Blob(1), type, data, size);
      }
      return step == SQLITE_DONE ? MissingIn(id, kRegNotFound) : database_->StatusOf(step);
    });
  }

  RegistryStatus DeleteValue(RegistryKey key, const char16_t* name) override {
    return Guarded([&] {
      int64_t id = 0;
      std::u16string_view valueName;
      RegistryStatus status = ResolveValue(key, name, &id, &valueName);
      if (status != kRegSuccess) return status;
      return InWriteTransaction([&] {
        RegistryStatement erase(database_->Prepared(RegistryQuery::kDeleteValue));
        erase.Bind(1, id).Bind(2, Folded(valueName));
        int step = erase.Step();
        if (step != SQLITE_DONE) return database_->StatusOf(step);
        return database_->Changes() != 0 ? kRegSuccess : MissingIn(id, kRegNotFound);
      });
    });
  }

  RegistryStatus QueryInfoKey(RegistryKey key, uint32_t* subkeyCount,
                              uint32_t* valueCount) override {
    return Guarded([&] {
      int64_t id = 0;
      RegistryStatus status = Resolve(key, &id);
      if (status == kRegSuccess) status = CheckAlive(id);
      if (status == kRegSuccess && subkeyCount != nullptr) {
        status = Count(RegistryQuery::kCountChildren, id, subkeyCount);
      }
      if (status == kRegSuccess && valueCount != nullptr) {
        status = Count(RegistryQuery::kCountValues, id, valueCount);
      }
      return status;
    });
  }

  RegistryStatus EnumKey(RegistryKey key, uint32_t index, char16_t* name,
                         uint32_t* length) override {
    return Guarded([&] {
      return AtIndex(key, index, kChildOrder, keyCursors_, [&](RegistryStatement& child) {
        // A root below a key closes a loop: the file was changed by hand.
        if (IsRoot(child.Integer(1))) return kRegCorrupt;
        return CopyName(child.Blob(0), name, length);
      });
    });
  }

  RegistryStatus EnumValue(RegistryKey key, uint32_t index, char16_t* name, uint32_t* nameLength,
                           uint32_t* type, void* data, uint32_t* size) override {
    return Guarded([&] {
      return AtIndex(key, index, kValueOrder, valueCursors_, [&](RegistryStatement& value) {
        RegistryStatus status = CopyName(value.Blob(0), name, nameLength);
        if (status != kRegSuccess) return status;
        return CopyData(static_cast<uint32_t>(value.Integer(1)), value.Blob(2), type, data, size);
      });
    });
  }

  RegistryStatus DeleteKey(RegistryKey key, const char16_t* subkey) override {
    return Guarded([&] {
      int64_t id = 0;
      std::vector<std::u16string_view> levels;
      RegistryStatus status = Resolve(key, &id);
      if (status == kRegSuccess) status = SplitSubkey(subkey, &levels);
      if (status != kRegSuccess) return status;
      // A root cannot go; an open key may delete itself.
      if (levels.empty() && IsRoot(id)) {
        return kRegInvalidParameter;
      }
      return InWriteTransaction([&] {
        database_->ForgetKeys();
        int64_t target = id;
        RegistryStatus found = levels.empty() ? CheckAlive(id) : Walk(id, levels, false, &target);
        if (found == kRegSuccess) found = CheckNoLoop(target);
        if (found != kRegSuccess) return found;
        for (RegistryQuery query :
             {RegistryQuery::kDeleteTreeValues, RegistryQuery::kDeleteTreeKeys}) {
          RegistryStatement erase(database_->Prepared(query));
          erase.Bind(1, target);
          int step = erase.Step();
          if (step != SQLITE_DONE) return database_->StatusOf(step);
        }
        return kRegSuccess;
      });
    });
  }

  RegistryStatus FlushKey(RegistryKey key) override {
    return Guarded([&] {
      int64_t id = 0;
      RegistryStatus status = Resolve(key, &id);
      return status == kRegSuccess ? database_->Checkpoint() : status;
    });
  }

  RegistryStatus Atomically(const std::function<RegistryStatus()>& work) override {
    return Guarded([&] { return InWriteTransaction(work); });
  }

  RegistryStatus ReadTogether(const std::function<RegistryStatus()>& work) override {
    return Guarded([&] {
      RegistryStatus status = database_->BeginRead();
      if (status != kRegSuccess) return status;
      ReadScope scope(*database_);
      return work();
    });
  }

 private:
  // One operation at a time per process; out of memory is a result.
  template <class Operation>
  RegistryStatus Guarded(const Operation& operation) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    try {
      RegistryStatus status = Connect();
      return status == kRegSuccess ? operation() : status;
    } catch (const std::bad_alloc&) {
      if (database_ != nullptr) {
        while (database_->InWrite()) database_->EndWrite(false);
      }
      return kRegOutOfMemory;
    }
  }

  // `work` inside a write transaction (or a savepoint of the caller's):
  // committed when it succeeds, rolled back otherwise.
  template <class Work>
  RegistryStatus InWriteTransaction(const Work& work) {
    RegistryStatus status = database_->BeginWrite();
    if (status != kRegSuccess) return status;
    status = work();
    RegistryStatus end = database_->EndWrite(status == kRegSuccess);
    return status != kRegSuccess ? status : end;
  }

  // The connection to the file that the environment names now. A fork or
  // a new file drops the connection and with it every open handle.
  RegistryStatus Connect() {
    pid_t process = getpid();
    if (database_ != nullptr && owner_ != process) {
      // A copy is this process's own memory, which closing disturbs nobody.
      if (!database_->IsCopy()) database_->Abandon();
      Disconnect();
    }
    RegistryFilePath(&wantedPath_);
    if (wantedPath_.empty()) return kRegIoFailed;
    if (database_ != nullptr) {
      if (database_->InWrite() || database_->InRead()) return kRegSuccess;
      if (wantedPath_ != path_) {
        Disconnect();
      } else if (!database_->IsCopy() || !copied_.Changed(wantedPath_)) {
        return kRegSuccess;
      }
    }
    if (!CreateParentFolders(wantedPath_)) return kRegPathNotFound;
    std::unique_ptr<RegistryDatabase> opened;
    RegistryFileStamp copied;
    RegistryStatus status = OpenFile(&opened, &copied);
    if (status != kRegSuccess) return status;
    copied_ = copied;
    if (database_ != nullptr) {
      // The same file read afresh: the handles' keys are still its keys.
      keyCursors_.Forget();
      valueCursors_.Forget();
      database_ = std::move(opened);
      return kRegSuccess;
    }
    // The copy may run out of memory: the connection is not kept without
    // its path and owner, which would take it for a parent's and leak it.
    path_ = wantedPath_;
    database_ = std::move(opened);
    owner_ = process;
    return kRegSuccess;
  }

  // A connection to the wanted file. SQLite shares a write-ahead-log file
  // through the log and its index beside it; where this process cannot
  // make them and no writer has, it reads a copy of the file instead, taken
  // as it stood, with the `copied` stamp, and a new one when it changes.
  RegistryStatus OpenFile(std::unique_ptr<RegistryDatabase>* opened, RegistryFileStamp* copied) {
    if (CannotLogBeside(wantedPath_)) {
      Bytes bytes;
      switch (CopyRegistryFile(wantedPath_, kRegistryBusyTimeoutMs, &bytes, copied)) {
        case RegistryCopyOutcome::kCopied:
          return RegistryDatabase::OpenCopy(bytes, opened);
        case RegistryCopyOutcome::kBusy:
          return kRegBusy;
        case RegistryCopyOutcome::kShared:
          break;
      }
    }
    return RegistryDatabase::Open(wantedPath_, opened);
  }

  void Disconnect() {
    keyCursors_.Forget();
    valueCursors_.Forget();
    database_.reset();
    handles_.clear();
    ++generation_;
  }

  RegistryStatus Resolve(RegistryKey key, int64_t* id) {
    if (key == HKEY_LOCAL_MACHINE) {
      *id = kLocalMachineId;
      return kRegSuccess;
    }
    if (key == HKEY_CURRENT_USER) {
      *id = kCurrentUserId;
      return kRegSuccess;
    }
    auto found = handles_.find(static_cast<uint64_t>(key));
    if (found == handles_.end() || found->second.generation != generation_) {
      return kRegInvalidHandle;
    }
    *id = found->second.id;
    return kRegSuccess;
  }

  RegistryStatus ResolveValue(RegistryKey key, const char16_t* name, int64_t* id,
                              std::u16string_view* valueName) {
    size_t length = BoundedLength(name, kMaxValueNameLength);
    if (length > kMaxValueNameLength) return kRegInvalidParameter;
    *valueName = std::u16string_view(name != nullptr ? name : u"", length);
    return Resolve(key, id);
  }

  // kRegKeyDeleted when an open key was deleted meanwhile.
  RegistryStatus CheckAlive(int64_t id) {
    if (IsRoot(id)) return kRegSuccess;
    return Probe(RegistryQuery::kKeyExists, id, kRegSuccess, kRegKeyDeleted);
  }

  // Runs `query` on key `id`: `ifRow` when it yields a row, else `ifNone`.
  RegistryStatus Probe(RegistryQuery query, int64_t id, RegistryStatus ifRow,
                       RegistryStatus ifNone) {
    RegistryStatement probe(database_->Prepared(query));
    probe.Bind(1, id);
    int step = probe.Step();
    if (step == SQLITE_ROW) return ifRow;
    return step == SQLITE_DONE ? ifNone : database_->StatusOf(step);
  }

  // What a lookup that found nothing in key `id` reports.
  RegistryStatus MissingIn(int64_t id, RegistryStatus missing) {
    RegistryStatus alive = CheckAlive(id);
    return alive == kRegSuccess ? missing : alive;
  }

  // Finds the subkey or value at `index` of `key` in `order` and hands its
  // row to `onRow`; kRegNoMoreItems past the last one. From the step
  // before, when nothing changed since, one seek finds it.
  template <class OnRow>
  RegistryStatus AtIndex(RegistryKey key, uint32_t index, const EnumerationOrder& order,
                         RegistryCursors& cursors, const OnRow& onRow) {
    int64_t id = 0;
    RegistryStatus status = Resolve(key, &id);
    if (status != kRegSuccess) return status;
    RegistryCursor& cursor = cursors.For(id);
    RegistryDatabase::Moment now;
    if (RegistryCursor::Seek seek = cursor.From(id, index); seek != RegistryCursor::Seek::kNone) {
      RegistryStatement row(
          database_->Prepared(seek == RegistryCursor::Seek::kSame ? order.from : order.after));
      row.Bind(1, id);
      cursor.BindPlace(row, 2);
      int step = row.Step();
      if ((step == SQLITE_ROW || step == SQLITE_DONE) && database_->Now(&now) &&
          cursor.Holds(now)) {
        return Found(row, step, id, index, &now, order, cursor, onRow);
      }
    }
    RegistryStatement row(database_->Prepared(order.at));
    row.Bind(1, id).Bind(2, int64_t{index});
    int step = row.Step();
    bool known = step == SQLITE_ROW && database_->Now(&now);
    return Found(row, step, id, index, known ? &now : nullptr, order, cursor, onRow);
  }

  // The outcome of AtIndex's `step`, remembered in `cursor` when `now` is known.
  template <class OnRow>
  RegistryStatus Found(RegistryStatement& row, int step, int64_t id, uint32_t index,
                       const RegistryDatabase::Moment* now, const EnumerationOrder& order,
                       RegistryCursor& cursor, const OnRow& onRow) {
    if (step != SQLITE_ROW) {
      cursor.Forget();
      return step == SQLITE_DONE ? MissingIn(id, kRegNoMoreItems) : database_->StatusOf(step);
    }
    if (now != nullptr) {
      cursor.Remember(id, index, *now, row, order.placeColumn, order.blobPlace);
    } else {
      cursor.Forget();
    }
    return onRow(row);
  }

  // kRegCorrupt when key `id` is found again below itself.
  RegistryStatus CheckNoLoop(int64_t id) {
    return Probe(RegistryQuery::kTreeLoops, id, kRegCorrupt, kRegSuccess);
  }

  // kRegInvalidParameter when `levels` more levels below key `id` would lie
  // deeper than kMaxKeyDepth; kRegCorrupt when its parents lead to no root.
  RegistryStatus CheckRoom(int64_t id, size_t levels) {
    if (levels > kMaxKeyDepth) return kRegInvalidParameter;
    RegistryStatement up(database_->Prepared(RegistryQuery::kKeyDepth));
    up.Bind(1, id).Bind(2, int64_t{kMaxKeyDepth});
    int step = up.Step();
    if (step != SQLITE_ROW) return step == SQLITE_DONE ? kRegCorrupt : database_->StatusOf(step);
    int64_t depth = up.Integer(1);
    if (!IsRoot(up.Integer(0))) return depth >= kMaxKeyDepth ? kRegInvalidParameter : kRegCorrupt;
    return static_cast<size_t>(depth) + levels > kMaxKeyDepth ? kRegInvalidParameter : kRegSuccess;
  }

  RegistryStatus Count(RegistryQuery query, int64_t id, uint32_t* count) {
    RegistryStatement counting(database_->Prepared(query));
    counting.Bind(1, id);
    int step = counting.Step();
    if (step != SQLITE_ROW) return database_->StatusOf(step);
    *count = static_cast<uint32_t>(counting.Integer(0));
    return kRegSuccess;
  }

  // Follows `levels` down from `id`, creating missing levels when asked.
  // Looking only, up to four levels go in one statement.
  RegistryStatus Walk(int64_t id, const std::vector<std::u16string_view>& levels, bool create,
                      int64_t* result) {
    constexpr RegistryQuery kDescend[] = {
        RegistryQuery::kFindChild, RegistryQuery::kFindDescendant2, RegistryQuery::kFindDescendant3,
        RegistryQuery::kFindDescendant4};
    for (size_t next = 0; next < levels.size();) {
      size_t count = create ? 1 : std::min(levels.size() - next, std::size(kDescend));
      std::vector<Bytes> folded;
      for (size_t i = 0; i < count; ++i) folded.push_back(Folded(levels[next + i]));
      RegistryStatement find(database_->Prepared(kDescend[count - 1]));
      find.Bind(1, id);
      for (size_t i = 0; i < count; ++i) find.Bind(static_cast<int>(i + 2), folded[i]);
      int step = find.Step();
      if (step == SQLITE_ROW) {
        id = find.Integer(0);
        if (IsRoot(id)) return kRegCorrupt;
        next += count;
        continue;
      }
      if (step != SQLITE_DONE) return database_->StatusOf(step);
      if (!create) return kRegNotFound;
      RegistryStatement insert(database_->Prepared(RegistryQuery::kInsertChild));
      insert.Bind(1, id).Bind(2, AsBytes(levels[next])).Bind(3, folded[0]);
      step = insert.Step();
      if (step != SQLITE_DONE) return database_->StatusOf(step);
      id = database_->LastInsertId();
      ++next;
    }
    *result = id;
    return kRegSuccess;
  }

  // The existing key at `levels` below `id`, whose folded names joined by
  // backslashes are `path`: from the ids found before while the file has
  // not changed, else by walking.
  RegistryStatus Find(int64_t id, const std::vector<std::u16string_view>& levels,
                      std::span<const uint8_t> path, int64_t* result) {
    if (int64_t cached = database_->CachedKey(id, path); cached != 0) {
      *result = cached;
      return kRegSuccess;
    }
    RegistryStatus status = Walk(id, levels, false, result);
    if (status == kRegSuccess) database_->RememberKey(id, path, *result);
    return status;
  }

  RegistryStatus OpenOrCreate(RegistryKey parent, const char16_t* subkey, bool create,
                              RegistryKey* result) {
    if (result == nullptr) return kRegInvalidParameter;
    *result = kNoKey;
    int64_t id = 0;
    std::vector<std::u16string_view> levels;
    RegistryStatus status = Resolve(parent, &id);
    if (status == kRegSuccess) status = SplitSubkey(subkey, &levels);
    if (status != kRegSuccess) return status;
    int64_t target = id;
    Bytes path = FoldedPath(levels);
    // Most keys exist already: look first without taking the write lock.
    status = levels.empty() ? CheckAlive(id) : Find(id, levels, path, &target);
    if (status == kRegNotFound && create) {
      status = InWriteTransaction([&] {
        RegistryStatus alive = CheckAlive(id);
        if (alive == kRegSuccess) alive = CheckRoom(id, levels.size());
        return alive == kRegSuccess ? Walk(id, levels, true, &target) : alive;
      });
      if (status == kRegSuccess) database_->RememberKey(id, path, target);
    }
    if (status != kRegSuccess) return status;
    uint64_t handle = nextHandle_++;
    handles_.emplace(handle, OpenKeyRecord{target, generation_});
    *result = RegistryKey{handle};
    return kRegSuccess;
  }

  std::recursive_mutex mutex_;
  std::unique_ptr<RegistryDatabase> database_;
  RegistryFileStamp copied_;  // what a copy in database_ was read from
  std::string path_;
  std::string wantedPath_;  // what the environment names now; kept for its storage
  pid_t owner_ = 0;
  uint64_t generation_ = 0;
  std::unordered_map<uint64_t, OpenKeyRecord> handles_;
  RegistryCursors keyCursors_;
  RegistryCursors valueCursors_;
  // Above every root value, so a handle never looks like a root.
  uint64_t nextHandle_ = uint64_t{1} << 32;
};

}  // namespace

template <>
Registry& Seam<Registry>::Default() {
  static SqliteRegistry instance;
  return instance;
}

}  // namespace kivo::platform
