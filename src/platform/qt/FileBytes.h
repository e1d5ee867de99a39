#pragma once
// Files that Qt must name, named by their bytes. A file name is bytes on
// this system, and a folder whose name is no UTF-8 (an old archive, a disk
// from another machine) would become another name through a QString: this
// Qt decodes such bytes to replacement characters, which no encoding turns
// back. So an address is made of the percent-encoded bytes, and a picture is
// read by the engine and handed to Qt as data.
#include <QByteArray>
#include <QPixmap>
#include <QUrl>
#include <filesystem>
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

// The picture in a file, read by its bytes; a null pixmap for a file that
// cannot be read or is no picture.
inline QPixmap PixmapOfFile(const std::filesystem::path& file) {
  QPixmap picture;
  if (const auto bytes = ReadWholeFile(file))
    picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<uint>(bytes->size()));
  return picture;
}

}  // namespace trevona
