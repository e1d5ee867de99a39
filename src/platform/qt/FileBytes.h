#pragma once
// Files that Qt must name, named by their bytes. A file name is bytes on
// this system, and a folder whose name is no UTF-8 (an old archive, a disk
// from another machine) would become another name through a QString: this
// Qt decodes such bytes to replacement characters, which no encoding turns
// back. So an address is made of the percent-encoded bytes, and a picture is
// read by the engine and handed to Qt as data.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QPixmap>
#include <QUrl>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/Files.h"

namespace trevona {

// The address of a file, made of the path's bytes, each kept as it is. A
// relative path is taken from the current folder.
inline QUrl FileUrl(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path whole = std::filesystem::absolute(file, ec);
  if (ec) whole = file;
  const QByteArray bytes(whole.native().data(), static_cast<qsizetype>(whole.native().size()));
  return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

// The path a file address names, as the system's bytes (FileUrl's inverse).
inline std::string FilePathBytes(const QUrl& url) {
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

// A name by which Qt's own file reading (a style sheet's url()) opens
// exactly `file`: its path while a QString holds the path's bytes, else its
// path from the current folder when that one does (a picture of the data
// folder, which is the current folder, named in ASCII); nothing when
// neither does.
inline std::optional<QString> QtFileName(const std::filesystem::path& file) {
  auto held = [](const std::filesystem::path& p) -> std::optional<QString> {
    const QByteArray bytes(p.native().data(), static_cast<qsizetype>(p.native().size()));
    QString name = QFile::decodeName(bytes);
    if (QFile::encodeName(name) != bytes) return std::nullopt;
    return name;
  };
  if (auto whole = held(file)) return whole;
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec || !file.is_absolute()) return std::nullopt;
  const std::filesystem::path relative = file.lexically_relative(here);
  if (relative.empty()) return std::nullopt;
  return held(relative);
}

// The picture in a file, read by its bytes; a null pixmap for a file that
// cannot be read or is no picture.
inline QPixmap PixmapOfFile(const std::filesystem::path& file) {
  QPixmap picture;
  if (const auto bytes = ReadWholeFile(file))
    picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<uint>(bytes->size()));
  return picture;
}

}  // namespace trevona
