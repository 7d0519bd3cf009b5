// RegistryDatabase: the SQLite file behind the registry (schema, statements, transactions).
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "Platform/Posix/Registry/RegistryKeyCache.h"
#include "Platform/Registry.h"

namespace kivo::platform {

// Key ids of the two roots, fixed by the schema.
inline constexpr int64_t kLocalMachineId = 1;
inline constexpr int64_t kCurrentUserId = 2;

// How long a connection waits for a lock another one holds.
inline constexpr int kRegistryBusyTimeoutMs = 10000;

// The statements the registry runs; each is prepared once per connection.
enum class RegistryQuery : size_t {
  kFindChild,         // (parent, folded) -> id
  kFindDescendant2,   // (parent, folded 1, folded 2) -> id, two levels down
  kFindDescendant3,   // three levels down
  kFindDescendant4,   // four levels down
  kInsertChild,       // (parent, name, folded)
  kKeyExists,         // (id) -> 1
  kKeyDepth,          // (id, bound) -> the last key up the parent chain, its depth
  kChildAt,           // (parent, offset) -> name, id, folded, in folded order
  kChildFrom,         // (parent, folded) -> the same, for the first at or after folded
  kChildAfter,        // (parent, folded) -> the same, for the first after folded
  kCountChildren,     // (parent) -> count
  kCountValues,       // (key) -> count
  kFindValue,         // (key, folded) -> type, data
  kUpsertValue,       // (key, name, folded, type, data): nothing when the key is gone
  kDeleteValue,       // (key, folded)
  kValueAt,           // (key, offset) -> name, type, data, id, in writing order
  kValueFrom,         // (key, id) -> the same, for the first at or after id
  kValueAfter,        // (key, id) -> the same, for the first after id
  kTreeLoops,         // (id) -> 1 when the key is found again below itself
  kDeleteTreeValues,  // (id): the values of the key and all below it
  kDeleteTreeKeys,    // (id): the key and all below it
  kBeginWrite,        // takes the write lock at once
  kBeginRead,         // the first read takes the snapshot
  kCommit,
  kRollback,
  kSavepoint,
  kReleaseSavepoint,
  kRollbackToSavepoint,
  kCount,
};

// One use of a prepared statement; reset when the scope ends.
class RegistryStatement {
 public:
  explicit RegistryStatement(sqlite3_stmt* statement) : statement_(statement) {}
  ~RegistryStatement() { sqlite3_reset(statement_); }
  RegistryStatement(const RegistryStatement&) = delete;
  RegistryStatement& operator=(const RegistryStatement&) = delete;

  RegistryStatement& Bind(int index, int64_t value);
  // Binds a copy of the bytes as a blob; an empty span binds the empty
  // blob, not NULL.
  RegistryStatement& Bind(int index, std::span<const uint8_t> bytes);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  [[nodiscard]] int Step() { return sqlite3_step(statement_); }
  [[nodiscard]] int64_t Integer(int column) { return sqlite3_column_int64(statement_, column); }
  [[nodiscard]] std::span<const uint8_t> Blob(int column);

 private:
  sqlite3_stmt* statement_;
};

class RegistryDatabase {
 public:
  // Opens the registry file, creating it and its schema when it is new.
  // A file that is not a registry, or of a newer schema, is refused.
  static RegistryStatus Open(const std::string& path, std::unique_ptr<RegistryDatabase>* out);
  // Opens a copy of a write-ahead-log registry file read-only, in memory.
  static RegistryStatus OpenCopy(std::span<const uint8_t> bytes,
                                 std::unique_ptr<RegistryDatabase>* out);
  ~RegistryDatabase();
  RegistryDatabase(const RegistryDatabase&) = delete;
  RegistryDatabase& operator=(const RegistryDatabase&) = delete;

  [[nodiscard]] bool IsCopy() const { return copy_; }

  // A connection inherited through fork belongs to the parent: forget it
  // without closing, since closing would disturb the parent's locks.
  void Abandon();

  // Null when the statement cannot be prepared (the file went bad).
  [[nodiscard]] sqlite3_stmt* Prepared(RegistryQuery query);
  [[nodiscard]] int64_t LastInsertId() { return sqlite3_last_insert_rowid(db_); }
  [[nodiscard]] int Changes() { return sqlite3_changes(db_); }

  // A write transaction; nested ones become savepoints of the outer one.
  // BeginWrite takes the write lock at once (waiting up to the busy
  // timeout), so a transaction never fails half way for a lock.
  RegistryStatus BeginWrite();
  RegistryStatus EndWrite(bool commit);
  [[nodiscard]] bool InWrite() const { return writeDepth_ > 0; }

  // The moment of the data as this connection sees it: it moves with every
  // commit of any connection and every write of this one, so two reads at
  // the same moment read the same data. False when it cannot be told.
  struct Moment {
    uint64_t version = 0;
    uint64_t writes = 0;
    bool operator==(const Moment&) const = default;
  };
  [[nodiscard]] bool Now(Moment* moment);
  // A write outside BeginWrite/EndWrite is about to run.
  void NoteWrite() { ++writes_; }

  // A read transaction: every read until the matching EndRead sees one
  // snapshot. Nested ones, and ones inside a write, join what is open.
  // A write begun inside ends the snapshot first, since a snapshot cannot
  // take the write lock without the risk of failing half way.
  RegistryStatus BeginRead();
  void EndRead();
  [[nodiscard]] bool InRead() const { return readDepth_ > 0; }

  // The id of the key at `foldedPath` below `parent`, from what lookups
  // found while the file stayed as it is now; 0 when unknown. Outside a
  // transaction it reads once to learn the file's version.
  [[nodiscard]] int64_t CachedKey(int64_t parent, std::span<const uint8_t> foldedPath);
  // Records what a lookup or a creation has just found, when the file is
  // still at the version of the cached ids.
  void RememberKey(int64_t parent, std::span<const uint8_t> foldedPath, int64_t id);
  // Keys are being deleted: the ids found before may be gone.
  void ForgetKeys() { keyCache_.Forget(); }

  // Checkpoints the log into the main file, syncing both.
  RegistryStatus Checkpoint();

  // The registry status for an SQLite result code of this connection,
  // told apart by the system's error where SQLite's code is only "I/O".
  [[nodiscard]] RegistryStatus StatusOf(int sqliteResult);

 private:
  RegistryDatabase(sqlite3* db, bool copy) : db_(db), copy_(copy) {}
  // Takes over the connection `db`, closing it on failure.
  static RegistryStatus Adopt(sqlite3* db, bool copy, std::unique_ptr<RegistryDatabase>* out);
  RegistryStatus Execute(const char* sql);
  // Steps a prepared statement that yields no rows.
  RegistryStatus Run(RegistryQuery query);
  // Ends the read transaction BeginRead opened, if it is still open.
  void EndSnapshot();
  // The data version of the file as of the last read; false when unknown.
  bool DataVersion(uint64_t* version);
  // False when a write transaction of ours has been rolled back by SQLite
  // itself (after an I/O error, say), so that its changes are gone.
  [[nodiscard]] bool WriteStillOpen();
  RegistryStatus PrepareSchema();
  RegistryStatus UseWriteAheadLog();
  void AddValueOrderIndex();
  RegistryStatus CheckedIntegerPragma(const char* sql, int64_t* value);

  sqlite3* db_;
  bool copy_;
  std::array<sqlite3_stmt*, static_cast<size_t>(RegistryQuery::kCount)> statements_{};
  int writeDepth_ = 0;
  int readDepth_ = 0;
  uint64_t writes_ = 0;  // this connection's writes and transaction ends
  // Whether a read transaction of BeginRead's is open (not yet ended by a write).
  bool snapshotOpen_ = false;
  RegistryKeyCache keyCache_;
};

}  // namespace kivo::platform
