// RegistryDatabase: opening the file, the schema, prepared statements, transactions.
#include "Platform/Posix/Registry/RegistryDatabase.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "Platform/Posix/Registry/RegistryFileCopy.h"

namespace kivo::platform {
namespace {

// "Kivo" in the file header's application id; user_version is the schema.
constexpr int64_t kApplicationId = 0x4B69766F;
constexpr int64_t kSchemaVersion = 1;

// Names are kept as given (UTF-16LE) beside a case-folded form (UTF-16BE,
// so that byte order is character order) through which they are found.
// Values keep the order they were first written in (their id).
// A key's values in writing order: an index on the key alone holds its
// rows in id order, so that a walk of them seeks instead of sorting.
constexpr const char* kValueOrderIndex =
    "CREATE INDEX IF NOT EXISTS registry_values_order ON registry_values(key)";

constexpr const char* kSchema =
    "CREATE TABLE registry_keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " UNIQUE (parent, folded));"
    "CREATE TABLE registry_values("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " key INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " UNIQUE (key, folded));"
    "CREATE INDEX registry_values_order ON registry_values(key);"
    "INSERT INTO registry_keys(id, parent, name, folded) VALUES (1, 0, X'', X'01'), (2, 0, X'', "
    "X'02');"
    "PRAGMA application_id = 1265202799;"
    "PRAGMA user_version = 1;";

// The key ?1 and every key below it. A key met again below itself closes
// a loop, which the walk does not enter a second time (kTreeLoops finds it).
#define KIVO_KEY_TREE                                            \
  "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id " \
  "FROM registry_keys k JOIN tree t ON k.parent = t.id WHERE k.id <> ?1) "
#define KIVO_CHILD_ROW "SELECT name, id, folded FROM registry_keys WHERE parent = ?1 "
#define KIVO_VALUE_ROW "SELECT name, type, data, id FROM registry_values WHERE key = ?1 "

constexpr const char* kQueryText[] = {
    "SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2",
    "SELECT k2.id FROM registry_keys k1 JOIN registry_keys k2 ON k2.parent = k1.id AND "
    "k2.folded = ?3 WHERE k1.parent = ?1 AND k1.folded = ?2",
    "SELECT k3.id FROM registry_keys k1 JOIN registry_keys k2 ON k2.parent = k1.id AND "
    "k2.folded = ?3 JOIN registry_keys k3 ON k3.parent = k2.id AND k3.folded = ?4 "
    "WHERE k1.parent = ?1 AND k1.folded = ?2",
    "SELECT k4.id FROM registry_keys k1 JOIN registry_keys k2 ON k2.parent = k1.id AND "
    "k2.folded = ?3 JOIN registry_keys k3 ON k3.parent = k2.id AND k3.folded = ?4 "
    "JOIN registry_keys k4 ON k4.parent = k3.id AND k4.folded = ?5 "
    "WHERE k1.parent = ?1 AND k1.folded = ?2",
    "INSERT INTO registry_keys(parent, name, folded) VALUES (?1, ?2, ?3)",
    "SELECT 1 FROM registry_keys WHERE id = ?1",
    "WITH RECURSIVE up(id, depth) AS (SELECT ?1, 0 UNION ALL SELECT k.parent, up.depth + 1 "
    "FROM registry_keys k JOIN up ON k.id = up.id WHERE up.id NOT IN (1, 2) AND up.depth < ?2) "
    "SELECT id, depth FROM up ORDER BY depth DESC LIMIT 1",
    KIVO_CHILD_ROW "ORDER BY folded LIMIT 1 OFFSET ?2",
    KIVO_CHILD_ROW "AND folded >= ?2 ORDER BY folded LIMIT 1",
    KIVO_CHILD_ROW "AND folded > ?2 ORDER BY folded LIMIT 1",
    "SELECT count(*) FROM registry_keys WHERE parent = ?1",
    "SELECT count(*) FROM registry_values WHERE key = ?1",
    "SELECT type, data FROM registry_values WHERE key = ?1 AND folded = ?2",
    "INSERT INTO registry_values(key, name, folded, type, data) SELECT ?1, ?2, ?3, ?4, ?5 "
    "WHERE ?1 IN (1, 2) OR EXISTS (SELECT 1 FROM registry_keys WHERE id = ?1) "
    "ON CONFLICT (key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM registry_values WHERE key = ?1 AND folded = ?2",
    KIVO_VALUE_ROW "ORDER BY id LIMIT 1 OFFSET ?2",
    KIVO_VALUE_ROW "AND id >= ?2 ORDER BY id LIMIT 1",
    KIVO_VALUE_ROW "AND id > ?2 ORDER BY id LIMIT 1",
    KIVO_KEY_TREE "SELECT 1 FROM registry_keys WHERE id = ?1 AND parent IN tree",
    KIVO_KEY_TREE "DELETE FROM registry_values WHERE key IN tree",
    KIVO_KEY_TREE "DELETE FROM registry_keys WHERE id IN tree",
    "BEGIN IMMEDIATE",
    "BEGIN",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT nested",
    "RELEASE nested",
    "ROLLBACK TO nested",
};
static_assert(std::size(kQueryText) == static_cast<size_t>(RegistryQuery::kCount));
#undef KIVO_KEY_TREE
#undef KIVO_CHILD_ROW
#undef KIVO_VALUE_ROW

// A non-null pointer for empty blobs: a null one would bind SQL NULL.
constexpr uint8_t kNoBytes[1] = {0};

// Where SQLite says only that the file could not be opened or used, the
// system's error says why.
RegistryStatus StatusOfSystemError(int error) {
  switch (error) {
    case EISDIR:
      return kRegIsDirectory;
    case EACCES:
    case EPERM:
      return kRegAccessDenied;
    case EROFS:
      return kRegReadOnly;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kRegDiskFull;
    case ENOENT:
    case ENOTDIR:
      return kRegPathNotFound;
    default:
      return kRegIoFailed;
  }
}

RegistryStatus StatusFor(int sqliteResult, int systemError) {
  switch (sqliteResult & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return kRegSuccess;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kRegBusy;
    case SQLITE_NOMEM:
      return kRegOutOfMemory;
    case SQLITE_CORRUPT:
      return kRegCorrupt;
    case SQLITE_NOTADB:
      return kRegBadDatabase;
    case SQLITE_TOOBIG:
      return kRegInvalidParameter;
    case SQLITE_READONLY:
      return kRegReadOnly;
    case SQLITE_FULL:
      return kRegDiskFull;
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return kRegAccessDenied;
    default:
      return StatusOfSystemError(systemError);
  }
}

// The status of a failed open; `db` is closed.
RegistryStatus FailedOpen(sqlite3* db, int result) {
  RegistryStatus status = StatusFor(result, db != nullptr ? sqlite3_system_errno(db) : 0);
  sqlite3_close(db);
  return status;
}

}  // namespace

RegistryStatement& RegistryStatement::Bind(int index, int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

RegistryStatement& RegistryStatement::Bind(int index, std::span<const uint8_t> bytes) {
  const void* data = bytes.empty() ? kNoBytes : bytes.data();
  sqlite3_bind_blob64(statement_, index, data, bytes.size(), SQLITE_TRANSIENT);
  return *this;
}

std::span<const uint8_t> RegistryStatement::Blob(int column) {
  const void* data = sqlite3_column_blob(statement_, column);
  int size = sqlite3_column_bytes(statement_, column);
  if (data == nullptr || size <= 0) return {};
  return {static_cast<const uint8_t*>(data), static_cast<size_t>(size)};
}

RegistryStatus RegistryDatabase::StatusOf(int sqliteResult) {
  return StatusFor(sqliteResult, db_ != nullptr ? sqlite3_system_errno(db_) : 0);
}

RegistryStatus RegistryDatabase::Open(const std::string& path,
                                      std::unique_ptr<RegistryDatabase>* out) {
  // Always a file: SQLite reads a name such as ":memory:" or "file:..." as
  // something else, which a path with a folder in front never is.
  std::string file = path.starts_with('/') ? path : "./" + path;
  sqlite3* db = nullptr;
  int result = sqlite3_open_v2(
      file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (result != SQLITE_OK) return FailedOpen(db, result);
  return Adopt(db, false, out);
}

// The copy is marked a rollback-journal file, which an in-memory database
// can be; its pages are the same.
RegistryStatus RegistryDatabase::OpenCopy(std::span<const uint8_t> bytes,
                                          std::unique_ptr<RegistryDatabase>* out) {
  const auto size = static_cast<sqlite3_int64>(bytes.size());
  auto* data = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (data == nullptr) return kRegOutOfMemory;
  std::copy(bytes.begin(), bytes.end(), data);
  data[kLogVersionsOffset] = kRollbackJournalVersion;
  data[kLogVersionsOffset + 1] = kRollbackJournalVersion;
  sqlite3* db = nullptr;
  int result =
      sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (result != SQLITE_OK) {
    sqlite3_free(data);
    return FailedOpen(db, result);
  }
  // SQLite frees the bytes with the connection, or now when it fails.
  result = sqlite3_deserialize(db, "main", data, size, size,
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
  if (result != SQLITE_OK) return FailedOpen(db, result);
  return Adopt(db, true, out);
}

RegistryStatus RegistryDatabase::Adopt(sqlite3* db, bool copy,
                                       std::unique_ptr<RegistryDatabase>* out) {
  // Nothrow: a throw here would leave the connection open for good.
  std::unique_ptr<RegistryDatabase> database(new (std::nothrow) RegistryDatabase(db, copy));
  if (database == nullptr) {
    sqlite3_close(db);
    return kRegOutOfMemory;
  }
  sqlite3_busy_timeout(db, kRegistryBusyTimeoutMs);
  RegistryStatus status = database->PrepareSchema();
  if (status != kRegSuccess) return status;
  *out = std::move(database);
  return kRegSuccess;
}

RegistryDatabase::~RegistryDatabase() {
  if (db_ == nullptr) return;
  for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

void RegistryDatabase::Abandon() {
  statements_.fill(nullptr);
  db_ = nullptr;
}

RegistryStatus RegistryDatabase::Execute(const char* sql) {
  return StatusOf(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

RegistryStatus RegistryDatabase::CheckedIntegerPragma(const char* sql, int64_t* value) {
  sqlite3_stmt* statement = nullptr;
  int result = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
  if (result == SQLITE_OK) {
    result = sqlite3_step(statement);
    *value = result == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
  }
  sqlite3_finalize(statement);
  return StatusOf(result);
}

// A registry carries our application id and schema version. A file
// without any tables is new and gets the schema; anything else is some
// other database and is left untouched. Only what is seen under the write
// lock counts: another process may be creating the file meanwhile.
RegistryStatus RegistryDatabase::PrepareSchema() {
  for (bool locked = false;; locked = true) {
    int64_t applicationId = 0, version = 0, tables = 0;
    RegistryStatus status = CheckedIntegerPragma("PRAGMA application_id", &applicationId);
    if (status == kRegSuccess) status = CheckedIntegerPragma("PRAGMA user_version", &version);
    if (status == kRegSuccess) {
      status = CheckedIntegerPragma("SELECT count(*) FROM sqlite_schema", &tables);
    }
    bool registry = applicationId == kApplicationId && version == kSchemaVersion;
    if (status == kRegSuccess && registry) {
      status = locked ? EndWrite(true) : kRegSuccess;
      if (status == kRegSuccess) AddValueOrderIndex();
      return status == kRegSuccess ? UseWriteAheadLog() : status;
    }
    if (status == kRegSuccess && !locked) {
      status = BeginWrite();
      if (status == kRegSuccess) continue;
    }
    if (status != kRegSuccess) {
      EndWrite(false);
      return status;
    }
    if (applicationId != 0 || tables != 0) {
      EndWrite(false);
      return kRegBadDatabase;
    }
    status = Execute(kSchema);
    if (status != kRegSuccess) {
      EndWrite(false);
      return status;
    }
    status = EndWrite(true);
    return status == kRegSuccess ? UseWriteAheadLog() : status;
  }
}

// A file made before the index gets it when it is first opened where it
// can be written; without it (a read-only file) walks are slower, not wrong.
void RegistryDatabase::AddValueOrderIndex() {
  int64_t present = 0;
  RegistryStatus status = CheckedIntegerPragma(
      "SELECT count(*) FROM sqlite_schema WHERE name = 'registry_values_order'", &present);
  if (status == kRegSuccess && present == 0) (void)Execute(kValueOrderIndex);
}

// The mode sticks to the file, so one process managing the switch is
// enough; while another holds the file it may fail, and the rollback
// journal is as atomic, only less concurrent. A copy is not written.
RegistryStatus RegistryDatabase::UseWriteAheadLog() {
  if (copy_) return kRegSuccess;
  (void)Execute("PRAGMA journal_mode = WAL");
  return Execute("PRAGMA synchronous = NORMAL");
}

sqlite3_stmt* RegistryDatabase::Prepared(RegistryQuery query) {
  sqlite3_stmt*& slot = statements_[static_cast<size_t>(query)];
  if (slot == nullptr) {
    sqlite3_prepare_v3(db_, kQueryText[static_cast<size_t>(query)], -1, SQLITE_PREPARE_PERSISTENT,
                       &slot, nullptr);
  }
  return slot;
}

// A statement that cannot be prepared runs through sqlite3_exec instead,
// which reports why (a file that is no database, say).
RegistryStatus RegistryDatabase::Run(RegistryQuery query) {
  sqlite3_stmt* prepared = Prepared(query);
  if (prepared == nullptr) return Execute(kQueryText[static_cast<size_t>(query)]);
  RegistryStatement statement(prepared);
  return StatusOf(statement.Step());
}

RegistryStatus RegistryDatabase::BeginWrite() {
  ++writes_;
  if (writeDepth_ == 0) EndSnapshot();
  RegistryStatus status =
      Run(writeDepth_ == 0 ? RegistryQuery::kBeginWrite : RegistryQuery::kSavepoint);
  if (status == kRegSuccess) ++writeDepth_;
  return status;
}

// Cached ids stay valid through a commit when they were valid at the start
// of the transaction: with the write lock held, the transaction's own
// changes are the only ones, and the cache follows those. A rollback
// undoes keys the cache may hold.
RegistryStatus RegistryDatabase::EndWrite(bool commit) {
  if (writeDepth_ == 0) return kRegSuccess;
  ++writes_;
  --writeDepth_;
  if (writeDepth_ > 0) {
    if (!commit) {
      keyCache_.Forget();
      Run(RegistryQuery::kRollbackToSavepoint);
    }
    return Run(RegistryQuery::kReleaseSavepoint);
  }
  uint64_t cached = 0, before = 0, after = 0;
  bool cacheHolds = commit && WriteStillOpen() && keyCache_.Version(&cached) &&
                    DataVersion(&before) && before == cached;
  RegistryStatus status = commit ? Run(RegistryQuery::kCommit) : kRegSuccess;
  if (!commit || status != kRegSuccess) Run(RegistryQuery::kRollback);
  if (status == kRegSuccess && commit && cacheHolds && DataVersion(&after)) {
    keyCache_.Adopt(after);
  } else {
    keyCache_.Forget();
  }
  return status;
}

bool RegistryDatabase::DataVersion(uint64_t* version) {
  unsigned int value = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &value) != SQLITE_OK) {
    return false;
  }
  *version = value;
  return true;
}

bool RegistryDatabase::Now(Moment* moment) {
  moment->writes = writes_;
  return DataVersion(&moment->version);
}

bool RegistryDatabase::WriteStillOpen() {
  return writeDepth_ == 0 || sqlite3_get_autocommit(db_) == 0;
}

int64_t RegistryDatabase::CachedKey(int64_t parent, std::span<const uint8_t> foldedPath) {
  if (!WriteStillOpen()) {
    keyCache_.Forget();
    return 0;
  }
  if (sqlite3_txn_state(db_, "main") == SQLITE_TXN_NONE) {
    // Any read learns whether the file changed since the last one.
    RegistryStatement probe(Prepared(RegistryQuery::kKeyExists));
    probe.Bind(1, kLocalMachineId);
    int step = probe.Step();
    if (step != SQLITE_ROW && step != SQLITE_DONE) return 0;
  }
  uint64_t version = 0;
  if (!DataVersion(&version)) return 0;
  keyCache_.Validate(version);
  return keyCache_.Find(parent, foldedPath);
}

void RegistryDatabase::RememberKey(int64_t parent, std::span<const uint8_t> foldedPath,
                                   int64_t id) {
  uint64_t cached = 0, now = 0;
  if (WriteStillOpen() && keyCache_.Version(&cached) && DataVersion(&now) && now == cached) {
    keyCache_.Remember(parent, foldedPath, id);
  }
}

RegistryStatus RegistryDatabase::BeginRead() {
  if (readDepth_ == 0 && writeDepth_ == 0) {
    RegistryStatus status = Run(RegistryQuery::kBeginRead);
    if (status != kRegSuccess) return status;
    snapshotOpen_ = true;
  }
  ++readDepth_;
  return kRegSuccess;
}

void RegistryDatabase::EndRead() {
  if (readDepth_ == 0) return;
  if (--readDepth_ == 0) EndSnapshot();
}

// Nothing was written in the snapshot, so ending it cannot lose anything.
void RegistryDatabase::EndSnapshot() {
  if (!snapshotOpen_) return;
  snapshotOpen_ = false;
  if (Run(RegistryQuery::kCommit) != kRegSuccess) Run(RegistryQuery::kRollback);
}

RegistryStatus RegistryDatabase::Checkpoint() {
  int result = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  return StatusOf(result);
}

}  // namespace kivo::platform
