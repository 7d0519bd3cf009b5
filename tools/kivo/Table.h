// Table: rows of text printed in columns as wide as their widest cell.
#pragma once

#include <string>
#include <vector>

namespace kivo::tool {

class Table {
 public:
  void AddRow(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
  // Each row on one line starting with `indent`, cells two spaces apart; the
  // last cell is not padded, so a long one never pushes the others.
  void Print(const std::string& indent) const;

 private:
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace kivo::tool
