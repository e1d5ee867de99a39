#pragma once
// What the cut-list tests that write real part files share: the stored
// fixtures, the ezdxf audit, and the face-frame rig drawing into a folder of
// its own under the temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/DxfAudit.h"
#include "CutListRig.h"
#include "cutlist/DXFPartDrawing.h"

namespace trevona::testing {

using test::DxfFilesBelow;
using test::ExpectEzdxfLoads;

inline std::filesystem::path GoldenPath(const std::string& name) {
  return std::filesystem::path(TREVONA_SOURCE_DIR) / "tests/cutlist/golden" / name;
}

// The whole file, or nothing when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string Golden(const std::string& name) { return ReadText(GoldenPath(name)); }

// Report lines, one a line.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The rig with the real part drawing attached; `tag` names its folder, made
// fresh for each test and removed after it.
struct DxfRunRig : CutListRig {
  TDXF dxf;
  TDXFForm form;
  TDXFPartDrawing parts{dxf, form, wood};
  std::uint8_t faceFrameFlag = 1;
  std::filesystem::path folder;

  explicit DxfRunRig(const std::string& tag)
      : folder(std::filesystem::temp_directory_path() / (tag + "_" + std::to_string(::getpid()))) {}

  void SetUp() override {
    CutListRig::SetUp();
    std::filesystem::remove_all(folder);
    form.Attach(cabinet, layout, faceFrameFlag, parts.Dims, dxf);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void Load(const TCabinetRecord& record) {
    cabinet = record;
    editor.SectionCount = cabinet.SectionCount;
    editor.FaceFrameFlag = cabinet.IsFaceFrame();
    faceFrameFlag = cabinet.IsFaceFrame();
    Rebuild();
  }
};

}  // namespace trevona::testing
