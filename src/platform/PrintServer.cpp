#include "platform/PrintServer.h"

#include "platform/Files.h"
#include "platform/PrintClock.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace trevona {

namespace fs = std::filesystem;

namespace {

// How far StepPrintClock has moved the print clock on, in nanoseconds.
std::atomic<std::int64_t> PrintClockStep{0};

// The "ServerName" of a CUPS client.conf; empty when it names none.
std::string ClientConfServer(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key, value;
    if (words >> key >> value && key == "ServerName") return value;
  }
  return {};
}

// What a header's value or a server's name may be padded with.
constexpr std::string_view kBlanks = " \t\r\n\v\f";

// The queue an instance belongs to ("Shop" of "Shop/draft"): an instance is
// the client's own set of options, which the server does not know.
std::string_view QueueOf(std::string_view printer) { return printer.substr(0, printer.find('/')); }

// A queue's name as a part of an address: every byte but the plain ones
// written as %XX.
std::string Escaped(std::string_view name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : name) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

void Put16(std::string& into, std::size_t value) {
  into += char((value >> 8) & 0xFF);
  into += char(value & 0xFF);
}

void PutAttribute(std::string& into, unsigned char tag, std::string_view name, std::string_view value) {
  into += char(tag);
  Put16(into, name.size());
  into += name;
  Put16(into, value.size());
  into += value;
}

// The IPP Get-Printer-Attributes request for `queue`'s default paper alone.
std::string MediaRequest(const std::string& queue) {
  std::string ipp;
  ipp += '\x01';  // IPP/1.1: every CUPS takes it
  ipp += '\x01';
  Put16(ipp, 0x000B);                 // Get-Printer-Attributes
  ipp += std::string("\0\0\0\1", 4);  // request 1
  ipp += '\x01';                      // operation attributes
  PutAttribute(ipp, 0x47, "attributes-charset", "utf-8");
  PutAttribute(ipp, 0x48, "attributes-natural-language", "en");
  PutAttribute(ipp, 0x45, "printer-uri", "ipp://localhost/printers/" + Escaped(queue));
  PutAttribute(ipp, 0x44, "requested-attributes", "media-default");
  ipp += '\x03';  // end of attributes
  return ipp;
}

unsigned Get16(std::string_view bytes, std::size_t at) {
  return (unsigned(static_cast<unsigned char>(bytes[at])) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

// A paper's name as the server gives it: printable ASCII of a sane length.
bool PlainName(std::string_view value) {
  return !value.empty() && value.size() <= 255 &&
         std::all_of(value.begin(), value.end(), [](char c) { return c > ' ' && c < 127; });
}

// The media-default of an IPP answer; false where the answer is no whole
// IPP answer to request 1. An answer that reports a failure (no such
// queue) names no paper.
bool ReadMedia(std::string_view ipp, std::string& media) {
  media.clear();
  if (ipp.size() < 8 || (ipp[0] != 1 && ipp[0] != 2)) return false;
  const unsigned status = Get16(ipp, 2);
  if (ipp.substr(4, 4) != std::string_view("\0\0\0\1", 4)) return false;
  std::size_t at = 8;
  unsigned char group = 0;
  std::string_view name;
  std::string found;
  bool seen = false;
  while (at < ipp.size()) {
    const auto tag = static_cast<unsigned char>(ipp[at++]);
    if (tag == 0x03) {
      if (status < 0x0100) media = found;
      return true;
    }
    if (tag < 0x10) {
      group = tag;
      continue;
    }
    if (tag == 0x7F) at += 4;  // an extended type: its own four bytes
    if (at + 2 > ipp.size()) return false;
    const std::size_t nameSize = Get16(ipp, at);
    at += 2;
    if (at + nameSize + 2 > ipp.size()) return false;
    // A name of its own starts an attribute; an empty one adds a value to it.
    const bool first = nameSize > 0;
    if (first) name = ipp.substr(at, nameSize);
    at += nameSize;
    const std::size_t valueSize = Get16(ipp, at);
    at += 2;
    if (at + valueSize > ipp.size()) return false;
    std::string_view value = ipp.substr(at, valueSize);
    at += valueSize;
    if (!first || group != 0x04 || name != "media-default" || seen) continue;
    seen = true;
    // Text with a language carries the language before the words.
    if ((tag == 0x35 || tag == 0x36) && value.size() >= 2) {
      const std::size_t language = Get16(value, 0);
      if (2 + language + 2 > value.size()) continue;
      const std::size_t words = Get16(value, 2 + language);
      if (4 + language + words != value.size()) continue;
      value = value.substr(4 + language, words);
    } else if (tag != 0x44 && tag != 0x42 && tag != 0x41) {
      continue;  // no value ("no-value") or none a paper is named by
    }
    if (PlainName(value)) found = value;
  }
  return false;
}

// How much of an HTTP answer is there in `bytes`.
enum class TAnswerRead { More, Whole, Bad };

// Reads an HTTP answer out of what came so far: its IPP body once whole.
// `ended`: the server closed the connection after these bytes.
TAnswerRead ReadAnswer(std::string_view bytes, bool ended, std::string& body) {
  // An interim "100 Continue" comes before the answer itself.
  std::size_t head = 0;
  std::size_t end = 0;
  std::string_view status;
  for (;;) {
    end = bytes.find("\r\n\r\n", head);
    if (end == std::string_view::npos) return ended || bytes.size() > 65536 ? TAnswerRead::Bad : TAnswerRead::More;
    status = bytes.substr(head, bytes.find("\r\n", head) - head);
    if (!status.starts_with("HTTP/1.")) return TAnswerRead::Bad;
    if (status.size() >= 12 && status.substr(9, 3) == "100") {
      head = end + 4;
      continue;
    }
    break;
  }
  if (status.size() < 12 || status.substr(9, 3) != "200") return TAnswerRead::Bad;
  std::optional<std::size_t> length;
  bool chunked = false;
  for (std::size_t line = bytes.find("\r\n", head) + 2; line < end;) {
    const std::size_t next = bytes.find("\r\n", line);
    std::string field(bytes.substr(line, next - line));
    line = next + 2;
    const std::size_t colon = field.find(':');
    if (colon == std::string::npos) continue;
    std::string key = field.substr(0, colon);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::string value(Trim(std::string_view(field).substr(colon + 1), kBlanks));
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (key == "content-length") {
      if (value.empty() || value.size() > 7 || !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return TAnswerRead::Bad;
      length = std::size_t(std::stoul(value));
    } else if (key == "transfer-encoding") {
      chunked = value.find("chunked") != std::string::npos;
    }
  }
  const std::string_view rest = bytes.substr(end + 4);
  if (chunked) {
    body.clear();
    std::size_t at = 0;
    for (;;) {
      const std::size_t lineEnd = rest.find("\r\n", at);
      if (lineEnd == std::string_view::npos) return ended ? TAnswerRead::Bad : TAnswerRead::More;
      std::size_t size = 0;
      std::size_t digits = 0;
      for (std::size_t i = at; i < lineEnd && std::isxdigit(static_cast<unsigned char>(rest[i])); ++i, ++digits) {
        if (digits >= 7) return TAnswerRead::Bad;
        const char c = char(std::tolower(static_cast<unsigned char>(rest[i])));
        size = size * 16 + std::size_t(c <= '9' ? c - '0' : c - 'a' + 10);
      }
      if (digits == 0) return TAnswerRead::Bad;
      if (size == 0) return TAnswerRead::Whole;
      at = lineEnd + 2;
      if (rest.size() < at + size + 2) return ended ? TAnswerRead::Bad : TAnswerRead::More;
      body.append(rest.substr(at, size));
      at += size + 2;
    }
  }
  if (length) {
    if (rest.size() < *length) return ended ? TAnswerRead::Bad : TAnswerRead::More;
    body.assign(rest.substr(0, *length));
    return TAnswerRead::Whole;
  }
  // Neither length nor chunks: the answer ends where the connection does.
  if (!ended) return TAnswerRead::More;
  body.assign(rest);
  return TAnswerRead::Whole;
}

// The largest answer taken: the one attribute asked for is a few hundred
// bytes.
constexpr std::size_t kMostAnswer = 1 << 20;

}  // namespace

std::optional<std::string> NamedPrintServer() {
  if (const char* server = std::getenv("CUPS_SERVER"); server && *server) return std::string(server);
  std::vector<fs::path> confs;
  if (const char* home = std::getenv("HOME"); home && *home) confs.push_back(fs::path(home) / ".cups" / "client.conf");
  confs.push_back("/etc/cups/client.conf");
  for (const fs::path& conf : confs)
    if (std::string server = ClientConfServer(conf); !server.empty()) return server;
  return std::nullopt;
}

std::string PrintServerSocket() {
  if (const auto named = NamedPrintServer()) {
    const std::string_view server = Trim(*named, kBlanks);
    return !server.empty() && server.front() == '/' ? std::string(server) : std::string();
  }
  std::error_code ec;
  for (const char* socket : {"/run/cups/cups.sock", "/var/run/cups/cups.sock"})
    if (fs::exists(socket, ec)) return socket;
  return {};
}

TPrintClock::time_point PrintClockNow() {
  return TPrintClock::now() + std::chrono::nanoseconds(PrintClockStep.load());
}

void StepPrintClock(std::chrono::milliseconds by) {
  PrintClockStep += std::chrono::duration_cast<std::chrono::nanoseconds>(by).count();
}

TServerMedia AskQueueMedia(const std::string& socket, const std::string& printer, int limitMs) {
  const std::string queue(QueueOf(printer));
  TServerMedia answer;
  const TPrintClock::time_point deadline = PrintClockNow() + std::chrono::milliseconds(std::max(limitMs, 0));
  // What is left of the limit, looked at again at least every
  // kPrintClockLookMs: one wait never sleeps through it.
  const auto left = [&deadline] {
    return int(std::clamp<std::int64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PrintClockNow()).count(), 0,
        kPrintClockLookMs));
  };
  sockaddr_un address{};
  if (socket.empty() || socket.size() >= sizeof address.sun_path || queue.empty() || queue.size() > 1000)
    return answer;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, socket.data(), socket.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return answer;
  struct TClosed {
    int Fd;
    ~TClosed() { ::close(Fd); }
  } closed{fd};

  for (;;) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
    if (errno == EINTR) continue;
    // Its queue of connections is full: a server that takes none in.
    if (errno == EAGAIN) {
      if (left() == 0) {
        answer.How = TServerMedia::NoAnswer;
        return answer;
      }
      ::poll(nullptr, 0, std::min(left(), 10));
      continue;
    }
    return answer;  // nothing listens there
  }

  const std::string body = MediaRequest(queue);
  const std::string request = "POST /printers/" + Escaped(queue) +
                              " HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/ipp\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += std::size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return answer;
    pollfd wait{fd, POLLOUT, 0};
    if (left() == 0) {
      answer.How = TServerMedia::NoAnswer;
      return answer;
    }
    ::poll(&wait, 1, left());
  }

  std::string bytes, ipp;
  bool ended = false;
  for (;;) {
    const TAnswerRead read = ReadAnswer(bytes, ended, ipp);
    if (read == TAnswerRead::Bad || bytes.size() > kMostAnswer) return answer;
    if (read == TAnswerRead::Whole) break;
    // A server that keeps sending never leaves the socket empty: the limit
    // is held between reads, not only while waiting for one.
    if (left() == 0) {
      answer.How = TServerMedia::NoAnswer;
      return answer;
    }
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      bytes.append(buffer, std::size_t(n));
      continue;
    }
    if (n == 0) {
      ended = true;
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return answer;
    pollfd wait{fd, POLLIN, 0};
    if (left() == 0) {
      answer.How = TServerMedia::NoAnswer;
      return answer;
    }
    ::poll(&wait, 1, left());
  }
  if (!ReadMedia(ipp, answer.Media)) return answer;
  answer.How = TServerMedia::Answered;
  return answer;
}

}  // namespace trevona
