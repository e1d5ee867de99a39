#pragma once
// An environment variable set for one test, and given back its old value
// (or unset again) when the test ends.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace trevona::test {

class TSetEnvironment {
 public:
  TSetEnvironment(std::string name, const std::string& value) : Name_(std::move(name)) {
    if (const char* old = std::getenv(Name_.c_str())) Old_ = old;
    ::setenv(Name_.c_str(), value.c_str(), 1);
  }
  ~TSetEnvironment() {
    if (Old_)
      ::setenv(Name_.c_str(), Old_->c_str(), 1);
    else
      ::unsetenv(Name_.c_str());
  }
  TSetEnvironment(const TSetEnvironment&) = delete;
  TSetEnvironment& operator=(const TSetEnvironment&) = delete;

 private:
  std::string Name_;
  std::optional<std::string> Old_;
};

}  // namespace trevona::test
