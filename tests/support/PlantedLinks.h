#pragma once
// Links planted where a writer puts a file: at the file's own name, at the
// name of its first temporary file (the random part of temporary names is
// fixed to 1, 2, 3 ... while this lives) and at the name + ".tmp" that
// part files once took, pointing at files outside. A writer that follows either writes into the outside
// file; one that does not leaves both as they were.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Files.h"

namespace trevona::test {

class TPlantedLinks {
 public:
  // `target` is the file the writer will write; `outside` an existing
  // folder away from it that receives the two files the links point at.
  TPlantedLinks(const std::filesystem::path& target, const std::filesystem::path& outside)
      : Target(target), AtFinal_(outside / (target.filename().string() + ".final-outside")),
        AtTemporary_(outside / (target.filename().string() + ".tmp-outside")) {
    std::uint64_t next = 0;
    SetTemporaryNumbers([next]() mutable { return ++next; });
    std::ofstream(AtFinal_) << kOutside;
    std::ofstream(AtTemporary_) << kOutside;
    std::error_code ec;
    for (const std::filesystem::path& p : {Target, TemporaryName(), std::filesystem::path(Target.string() + ".tmp")})
      std::filesystem::remove(p, ec);
    std::filesystem::create_symlink(AtFinal_, Target);
    std::filesystem::create_symlink(AtTemporary_, TemporaryName());
    std::filesystem::create_symlink(AtTemporary_, Target.string() + ".tmp");
  }
  ~TPlantedLinks() { SetTemporaryNumbers({}); }
  TPlantedLinks(const TPlantedLinks&) = delete;
  TPlantedLinks& operator=(const TPlantedLinks&) = delete;

  std::filesystem::path TemporaryName() const { return Target.string() + ".tmp1"; }
  // Both outside files hold what they held.
  bool OutsideUnchanged() const { return Read(AtFinal_) == kOutside && Read(AtTemporary_) == kOutside; }
  // The target is a file of its own now, no longer the planted link.
  bool TargetReplaced() const {
    return !std::filesystem::is_symlink(Target) && std::filesystem::is_regular_file(Target);
  }

  const std::filesystem::path Target;

 private:
  static constexpr const char* kOutside = "outside, never to be written";
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path AtFinal_, AtTemporary_;
};

}  // namespace trevona::test
