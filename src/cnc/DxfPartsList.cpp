#include "cnc/DxfPartsList.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "cnc/DxfRunFiles.h"
#include "cnc/WoodDims.h"
#include "platform/NumberText.h"

namespace trevona {

std::string ListField(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == ',')
      c = ';';
    else if (c == '\r' || c == '\n')  // one part, one line
      c = ' ';
  }
  return out;
}

std::string TDxfPartsList::Line(std::string_view fileName, const TWoodDims& part, std::string_view cabinet,
                                std::string_view project) {
  const std::string fields[] = {std::string(fileName),
                                FloatText(part.Width),
                                FloatText(part.Length),
                                FloatText(part.Depth),
                                ListField(part.TextStock),
                                "A" + std::to_string(static_cast<long long>(part.FileCount) + 1),
                                ListField(cabinet),
                                ListField(project)};
  std::string line;
  line.reserve(128);
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    if (i > 0) line += ',';
    line += fields[i];
  }
  line += "\r\n";
  return line;
}

void TDxfPartsList::CloseFile() {
  if (Fd_ >= 0) ::close(Fd_);
  Fd_ = -1;
}

void TDxfPartsList::SwitchTo(const std::string& path) {
  CloseFile();
  Path_ = path;
}

bool TDxfPartsList::Add(std::string_view line) {
  Text_ += line;
  // Held until the run ends, or until this much waits.
  return Text_.size() - Written_ >= 65536;
}

bool TDxfPartsList::Flush() {
  if (Written_ >= Text_.size()) return true;
  if (Fd_ < 0) Fd_ = ::open(Path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666);
  const std::string_view waiting = std::string_view(Text_).substr(Written_);
  Written_ = Text_.size();
  if (Fd_ < 0 || !WriteAllTo(Fd_, waiting)) {
    CloseFile();
    return false;
  }
  return true;
}

bool TDxfPartsList::RewriteIfGone() {
  std::error_code ec;
  if (std::filesystem::exists(Path_, ec)) return true;
  CloseFile();
  Written_ = Text_.size();
  return WriteWholeFile(Path_, Text_, TWriteMode::Safe);
}

void TDxfPartsList::Clear() {
  Text_.clear();
  Written_ = 0;
  CloseFile();
}

}  // namespace trevona
