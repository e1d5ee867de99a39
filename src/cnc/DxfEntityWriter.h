#pragma once
// The DXF text of one file, built in memory: its sections, the entities of a
// part drawing or a nest sheet, and the end of file. Writing the bytes to
// disk is the run's files' job (DxfRunFiles.h).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace trevona {

class TDxfEntityWriter {
 public:
  // Starts the file `path` with no bytes; the open file's bytes go.
  void Open(std::string path);
  // Drops the open file's bytes; Path() still names it.
  void Close();
  // True between Open and Close.
  bool IsOpen() const { return Open_; }
  // The open file, or the last one closed.
  const std::string& Path() const { return Path_; }
  std::string_view Bytes() const { return {Buffer_.data(), Used_}; }

  // The entities as DXF group codes and values, CRLF after each line. Every
  // value is written as given; `color` is the ACI colour number.
  void Section(std::string_view name);
  void Polyline(std::string_view layer, std::string_view x, std::string_view y, std::string_view z,
                std::string_view thickness, std::uint8_t color);
  void Vertex(std::string_view layer, std::string_view x, std::string_view y, std::string_view z);
  void SeqEnd(std::string_view layer);
  void Circle(std::string_view layer, std::string_view x, std::string_view y, std::string_view z,
              std::string_view thickness, std::string_view radius, std::string_view extrusionX,
              std::string_view extrusionY, std::string_view extrusionZ, std::uint8_t color);
  void Text(std::string_view text, std::string_view x, std::string_view y, std::string_view z,
            std::string_view alignX, std::string_view alignY, std::string_view alignZ, std::string_view height,
            std::string_view rotation);
  void EndSec();
  void Eof();

 private:
  // Appends the pieces to the open file's bytes.
  void Put(std::initializer_list<std::string_view> pieces);
  std::string_view ColorText(std::uint8_t color);

  bool Open_ = false;
  std::string Path_;
  std::string Buffer_;         // the open file's bytes are its first Used_
  std::size_t Used_ = 0;
  std::uint8_t ColorOf_ = 0;   // the colour ColorText_ holds
  std::string ColorText_;
};

}  // namespace trevona
