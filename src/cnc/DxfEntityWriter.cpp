/*
 * Builds one DXF file's text in a reusable buffer. Open starts a file, the entity methods append
 * through Put, and Bytes shows the first Used_ bytes. A polyline needs its Vertex calls and then
 * SeqEnd, as the 66 group announces. Close and Open reset only the count, so the buffer's room
 * carries over to the next file.
 */
#include "cnc/DxfEntityWriter.h"

#include <algorithm>
#include <utility>

namespace trevona {

namespace {
constexpr std::string_view kCrLf = "\r\n";
}  // namespace

void TDxfEntityWriter::Open(std::string path) {
  Path_ = std::move(path);
  // The old bytes stay in Buffer_ but fall outside Bytes(); later Puts overwrite them.
  Used_ = 0;
  Open_ = true;
}

void TDxfEntityWriter::Close() {
  Open_ = false;
  Used_ = 0;
}

void TDxfEntityWriter::Put(std::initializer_list<std::string_view> pieces) {
  // An entity in one go: one size check and straight copies. An export
  // writes some hundred thousand lines, and a resize per line zero-filled
  // every byte before it was written.
  std::size_t total = 0;
  for (std::string_view piece : pieces) total += piece.size();
  // Grows at least twofold, or to the need plus 16384 bytes: an empty buffer taking 50 bytes
  // becomes 16434, so a few resizes serve a whole export.
  if (Used_ + total > Buffer_.size()) Buffer_.resize(std::max(Buffer_.size() * 2, Used_ + total + 16384));
  char* p = Buffer_.data() + Used_;
  // copy returns the count copied, which moves p past each piece.
  for (std::string_view piece : pieces) p += piece.copy(p, piece.size());
  Used_ += total;
}

std::string_view TDxfEntityWriter::ColorText(std::uint8_t color) {
  // The empty check covers colour 0 on the first call, since ColorOf_ starts at 0 with no text.
  if (ColorOf_ != color || ColorText_.empty()) {
    ColorOf_ = color;
    ColorText_ = std::to_string(color);
  }
  // The view lives until a different colour is asked for; each entity takes it once, before Put
  // copies it.
  return ColorText_;
}

void TDxfEntityWriter::Section(std::string_view name) { Put({"0\r\nSECTION\r\n2\r\n", name, kCrLf}); }

void TDxfEntityWriter::Polyline(std::string_view layer, std::string_view x, std::string_view y, std::string_view z,
                                std::string_view thickness, std::uint8_t color) {
  // Group 66 set to 1 says vertices follow, and 70 set to 1 marks the polyline closed.
  Put({"0\r\nPOLYLINE\r\n8\r\n", layer, "\r\n66\r\n1\r\n62\r\n", ColorText(color), "\r\n10\r\n", x, "\r\n20\r\n", y,
       "\r\n30\r\n", z, "\r\n39\r\n", thickness, "\r\n70\r\n1\r\n"});
}

void TDxfEntityWriter::Vertex(std::string_view layer, std::string_view x, std::string_view y, std::string_view z) {
  Put({"0\r\nVERTEX\r\n8\r\n", layer, "\r\n10\r\n", x, "\r\n20\r\n", y, "\r\n30\r\n", z, kCrLf});
}

void TDxfEntityWriter::SeqEnd(std::string_view layer) { Put({"0\r\nSEQEND\r\n8\r\n", layer, kCrLf}); }

void TDxfEntityWriter::Circle(std::string_view layer, std::string_view x, std::string_view y, std::string_view z,
                              std::string_view thickness, std::string_view radius, std::string_view extrusionX,
                              std::string_view extrusionY, std::string_view extrusionZ, std::uint8_t color) {
  Put({"0\r\nCIRCLE\r\n8\r\n", layer, "\r\n62\r\n", ColorText(color), "\r\n10\r\n", x, "\r\n20\r\n", y, "\r\n30\r\n",
       z, "\r\n39\r\n", thickness, "\r\n40\r\n", radius, "\r\n210\r\n", extrusionX, "\r\n220\r\n", extrusionY,
       "\r\n230\r\n", extrusionZ, kCrLf});
}

void TDxfEntityWriter::Text(std::string_view text, std::string_view x, std::string_view y, std::string_view z,
                            std::string_view alignX, std::string_view alignY, std::string_view alignZ,
                            std::string_view height, std::string_view rotation) {
  // Layer "0" and style "Style1" are fixed; the text's own value goes last.
  Put({"0\r\nTEXT\r\n8\r\n0\r\n7\r\nStyle1\r\n10\r\n", x, "\r\n20\r\n", y, "\r\n30\r\n", z, "\r\n11\r\n", alignX,
       "\r\n21\r\n", alignY, "\r\n31\r\n", alignZ, "\r\n40\r\n", height, "\r\n50\r\n", rotation, "\r\n1\r\n", text,
       kCrLf});
}

void TDxfEntityWriter::EndSec() { Put({"0\r\nENDSEC\r\n"}); }

void TDxfEntityWriter::Eof() { Put({"0\r\nEOF\r\n"}); }

}  // namespace trevona
