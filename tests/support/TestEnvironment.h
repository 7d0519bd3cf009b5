// Test helpers: a temporary folder, an environment variable for a scope, a fresh registry.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

namespace kivo::test {

// A new empty folder under $TMPDIR, removed with everything in it.
class TempDirectory {
 public:
  TempDirectory() {
    std::random_device seed;
    std::mt19937_64 names(seed());
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    // A name nobody holds yet, made by this process alone.
    for (int attempt = 0; attempt < 100 && !error; ++attempt) {
      std::filesystem::path candidate = base / ("kivo-test-" + std::to_string(names()));
      if (std::filesystem::create_directory(candidate, error)) {
        // This user's alone, as mkdtemp makes them.
        std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
        path_ = candidate;
        return;
      }
    }
  }
  ~TempDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] std::filesystem::path operator/(const std::string& name) const {
    return path_ / name;
  }

 private:
  std::filesystem::path path_;
};

// Sets (or, with nullopt, unsets) an environment variable until the scope ends.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value)
      : name_(std::move(name)) {
#ifdef _WIN32
    // The wide environment, which holds what the ANSI code page cannot.
    if (const wchar_t* old = _wgetenv(Wide(name_).c_str())) {
      const std::u8string text = std::filesystem::path(old).u8string();
      previous_.emplace(text.begin(), text.end());
    }
#else
    if (const char* old = getenv(name_.c_str())) previous_ = old;
#endif
    Set(value);
  }
  ~ScopedEnvironment() { Set(previous_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
#ifdef _WIN32
    // An empty value unsets the variable there.
    _wputenv_s(Wide(name_).c_str(), value ? Wide(*value).c_str() : L"");
#else
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
#endif
  }
#ifdef _WIN32
  // UTF-8, as the tests write every name, to the system's 16-bit text.
  static std::wstring Wide(const std::string& text) {
    return std::filesystem::u8path(text).wstring();
  }
#endif

  std::string name_;
  std::optional<std::string> previous_;
};

// A registry file of the test's own, in a temporary folder: $KIVO_REGISTRY
// points at it for the scope.
class TempRegistry {
 public:
  TempRegistry() : variable_("KIVO_REGISTRY", (folder_ / "registry.db").string()) {}
  [[nodiscard]] std::filesystem::path file() const { return folder_ / "registry.db"; }
  [[nodiscard]] const TempDirectory& folder() const { return folder_; }

 private:
  TempDirectory folder_;
  ScopedEnvironment variable_;
};

}  // namespace kivo::test
