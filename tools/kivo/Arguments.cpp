// Arguments: one pass over the words, each option looked up in the command's list.
#include "Arguments.h"

#include <algorithm>

#include "Messages.h"

namespace kivo::tool {

// Sorts a command's words into operands_ and options_, from which Has and Value then answer. The
// first bad word is reported and ends the pass with false, while what was gathered before it
// stays.
bool Arguments::Parse(std::string_view command, std::span<char*> args,
                      std::initializer_list<OptionSpec> options) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = args[i];
    // An empty word or a lone "-" is an operand, as is "-x" once "--" has been seen.
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      operands_.emplace_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    const size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const auto spec = std::find_if(options.begin(), options.end(),
                                   [&](const OptionSpec& option) { return option.name == name; });
    if (spec == options.end()) {
      ReportUsageError(command, "unknown option '" + std::string(name) + "'");
      return false;
    }
    std::string value;
    if (!spec->takesValue) {
      if (equals != std::string_view::npos) {
        ReportUsageError(command, std::string(name) + " takes no value");
        return false;
      }
    } else if (equals != std::string_view::npos) {
      // "--root=" gives an empty value, which is not an error.
      value = word.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next word is taken even if it starts with a dash, and the index moves past it.
      value = args[++i];
    } else {
      ReportUsageError(command, std::string(name) + " needs a value");
      return false;
    }
    // A repeated option keeps its last value only.
    std::erase_if(options_, [&](const auto& option) { return option.first == name; });
    options_.emplace_back(name, std::move(value));
  }
  return true;
}

// A flag is stored with an empty value, so it counts as present.
bool Arguments::Has(std::string_view option) const { return Value(option).has_value(); }

std::optional<std::string> Arguments::Value(std::string_view option) const {
  for (const auto& [name, value] : options_) {
    if (name == option) return value;
  }
  return std::nullopt;
}

}  // namespace kivo::tool
