// Arguments: a command's options (--name, --name VALUE, --name=VALUE) and operands.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kivo::tool {

struct OptionSpec {
  std::string_view name;  // with its dashes: "--root"
  bool takesValue = false;
};

// Options may come before, between or after the operands; "--" ends them,
// and "-" alone is an operand. A repeated option keeps its last value.
class Arguments {
 public:
  // False after printing a usage error that names the command and the
  // argument (an unknown option, a value missing or not wanted).
  [[nodiscard]] bool Parse(std::string_view command, std::span<char*> args,
                           std::initializer_list<OptionSpec> options);

  [[nodiscard]] bool Has(std::string_view option) const;
  [[nodiscard]] std::optional<std::string> Value(std::string_view option) const;
  [[nodiscard]] const std::vector<std::string>& operands() const { return operands_; }

 private:
  std::vector<std::pair<std::string, std::string>> options_;
  std::vector<std::string> operands_;
};

}  // namespace kivo::tool
