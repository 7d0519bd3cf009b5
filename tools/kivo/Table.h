// Table: rows of text printed in columns as wide as their widest cell.
#pragma once

#include <string>
#include <vector>

namespace kivo::tool {

class Table {
 public:
  // Control characters in a cell are shown as \xHH.
  void AddRow(std::vector<std::string> cells);
  // Each row on one line starting with `indent`, cells two spaces apart; the
  // last cell is not padded, so a long one never pushes the others.
  void Print(const std::string& indent) const;

 private:
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace kivo::tool
