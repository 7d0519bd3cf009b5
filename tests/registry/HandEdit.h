// Test helper: SQL run on a registry file directly, as someone editing it by hand would.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace kivo::test {

inline void EditByHand(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message != nullptr ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// The statement that hangs a chain of `levels` keys named "a" below the key
// named `parentName` (ASCII, stored in capitals as the registry folds it).
inline std::string ChainOfKeys(const std::string& parentName, int levels) {
  std::string folded;
  for (char c : parentName) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "00%02X", static_cast<unsigned char>(c));
    folded += hex;
  }
  return "WITH RECURSIVE chain(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM chain WHERE n < " +
         std::to_string(levels) +
         ") INSERT INTO registry_keys(id, parent, name, folded) SELECT 1000000 + n, "
         "CASE n WHEN 1 THEN (SELECT id FROM registry_keys WHERE folded = X'" +
         folded + "') ELSE 999999 + n END, X'6100', X'0041' FROM chain";
}

}  // namespace kivo::test
