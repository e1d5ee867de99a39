#pragma once
// A print server of the test's own on a local socket, answering as the
// CUPS scheduler does: an HTTP POST of an IPP Get-Printer-Attributes
// request, answered with the attributes asked for (here a queue's
// media-default) and a length, the connection kept open after the answer
// until the client closes it. What it does for each queue comes from the
// test. It listens on that socket alone; nothing leaves this machine.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace trevona::test {

// What the server does with a question about one queue.
struct TServerAnswer {
  enum THow {
    Named,     // answers; Media is the queue's media-default (empty: it has none)
    NotFound,  // no such queue: an IPP "client-error-not-found"
    Hold,      // takes the question and never answers, as a stopped (SIGSTOP) server
    HangUp,    // closes the connection without a word
    Broken,    // an answer cut off in the middle of an attribute
    Flood,     // starts an answer and sends one-byte chunks of it, faster than they are read, never ending it
  };
  TServerAnswer(THow how = Named, std::string media = {}, bool chunked = false)
      : How(how), Media(std::move(media)), Chunked(chunked) {}
  THow How;
  std::string Media;
  bool Chunked;  // sent in chunks rather than with its length
};

// One question as the server read it.
struct TServerQuestion {
  std::string Method, Path, Host, ContentType;
  int Operation = -1;
  std::string PrinterUri, Queue;
  std::vector<std::string> Requested;
};

class TFakePrintServer {
 public:
  using TAnswerFor = std::function<TServerAnswer(const std::string& queue)>;

  TFakePrintServer(std::string socket, TAnswerFor answerFor)
      : Socket_(std::move(socket)), AnswerFor_(std::move(answerFor)) {
    ::unlink(Socket_.c_str());
    Listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Socket_.c_str());
    Listening = Listener_ >= 0 && Socket_.size() < sizeof address.sun_path &&
                ::bind(Listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(Listener_, 16) == 0 && ::pipe2(Stop_, O_CLOEXEC) == 0;
    if (Listening) Thread_ = std::thread([this] { Serve(); });
  }
  ~TFakePrintServer() {
    if (Thread_.joinable()) {
      const char stop = 1;
      [[maybe_unused]] const ssize_t n = ::write(Stop_[1], &stop, 1);
      Thread_.join();
    }
    for (const TConnection& c : Open_) ::close(c.Fd);
    for (int fd : {Listener_, Stop_[0], Stop_[1]})
      if (fd >= 0) ::close(fd);
    ::unlink(Socket_.c_str());
  }
  TFakePrintServer(const TFakePrintServer&) = delete;
  TFakePrintServer& operator=(const TFakePrintServer&) = delete;

  bool Listening = false;
  const std::string& Socket() const { return Socket_; }

  // Every question read so far.
  std::vector<TServerQuestion> Questions() const {
    std::lock_guard<std::mutex> hold(Lock_);
    return Questions_;
  }
  // How many connections were taken in so far.
  int Taken() const {
    std::lock_guard<std::mutex> hold(Lock_);
    return Taken_;
  }
  // Waits up to `limitMs` until the clients have closed every connection
  // the server still keeps open (answered ones stay open for more
  // questions, held ones for ever); whether they have.
  bool AllClosed(int limitMs) const {
    std::unique_lock<std::mutex> hold(Lock_);
    return Changed_.wait_for(hold, std::chrono::milliseconds(limitMs), [this] { return OpenCount_ == 0; });
  }

 private:
  struct TConnection {
    int Fd = -1;
    std::string In;
    bool Held = false;
  };

  static void Put16(std::string& into, std::size_t value) {
    into += char((value >> 8) & 0xFF);
    into += char(value & 0xFF);
  }
  static void PutAttribute(std::string& into, unsigned char tag, std::string_view name, std::string_view value) {
    into += char(tag);
    Put16(into, name.size());
    into += name;
    Put16(into, value.size());
    into += value;
  }
  static unsigned Get16(std::string_view bytes, std::size_t at) {
    return (unsigned(static_cast<unsigned char>(bytes[at])) << 8) | static_cast<unsigned char>(bytes[at + 1]);
  }
  static std::string Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%' && i + 2 < text.size()) {
        out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        out += text[i];
      }
    }
    return out;
  }

  // The question in `in` once it is whole: its headers and its IPP body.
  static std::optional<TServerQuestion> ReadQuestion(std::string& in, std::string& requestId) {
    const std::size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos) return std::nullopt;
    TServerQuestion q;
    std::size_t length = 0;
    std::size_t line = 0;
    for (bool first = true; line < end; first = false) {
      const std::size_t next = in.find("\r\n", line);
      const std::string text = in.substr(line, next - line);
      line = next + 2;
      if (first) {
        q.Method = text.substr(0, text.find(' '));
        q.Path = text.substr(text.find(' ') + 1, text.rfind(' ') - text.find(' ') - 1);
        continue;
      }
      const std::size_t colon = text.find(':');
      std::string key = text.substr(0, colon);
      std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      std::string value = colon == std::string::npos ? std::string() : text.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      if (key == "content-length") length = std::stoul(value);
      if (key == "host") q.Host = value;
      if (key == "content-type") q.ContentType = value;
    }
    if (in.size() < end + 4 + length) return std::nullopt;
    const std::string ipp = in.substr(end + 4, length);
    in.erase(0, end + 4 + length);
    if (ipp.size() < 9) return q;
    q.Operation = int(Get16(ipp, 2));
    requestId = ipp.substr(4, 4);
    std::string name;
    for (std::size_t at = 8; at < ipp.size();) {
      const auto tag = static_cast<unsigned char>(ipp[at++]);
      if (tag == 0x03) break;
      if (tag < 0x10) continue;
      if (at + 2 > ipp.size()) break;
      const std::size_t nameSize = Get16(ipp, at);
      if (at + 2 + nameSize + 2 > ipp.size()) break;
      if (nameSize > 0) name = ipp.substr(at + 2, nameSize);
      at += 2 + nameSize;
      const std::size_t valueSize = Get16(ipp, at);
      if (at + 2 + valueSize > ipp.size()) break;
      const std::string value = ipp.substr(at + 2, valueSize);
      at += 2 + valueSize;
      if (name == "printer-uri") q.PrinterUri = value;
      if (name == "requested-attributes") q.Requested.push_back(value);
    }
    const std::string under = "/printers/";
    if (const std::size_t at = q.PrinterUri.find(under); at != std::string::npos)
      q.Queue = Unescaped(q.PrinterUri.substr(at + under.size()));
    return q;
  }

  // The answer to `q` as the scheduler words it.
  static std::string Answer(const TServerQuestion& q, const TServerAnswer& a, const std::string& requestId) {
    std::string ipp;
    ipp += '\x02';
    ipp += '\x00';
    Put16(ipp, a.How == TServerAnswer::NotFound ? 0x0406 : 0x0000);
    ipp += requestId.size() == 4 ? requestId : std::string(4, '\0');
    ipp += '\x01';
    PutAttribute(ipp, 0x47, "attributes-charset", "utf-8");
    PutAttribute(ipp, 0x48, "attributes-natural-language", "en");
    if (a.How == TServerAnswer::NotFound) {
      PutAttribute(ipp, 0x41, "status-message", "The printer or class does not exist.");
    } else {
      const bool asked = std::any_of(q.Requested.begin(), q.Requested.end(), [](const std::string& r) {
        return r == "media-default" || r == "all" || r == "printer-defaults";
      });
      ipp += '\x04';
      if (asked && !a.Media.empty()) PutAttribute(ipp, 0x44, "media-default", a.Media);
    }
    ipp += '\x03';
    if (a.How == TServerAnswer::Broken) ipp.resize(ipp.size() - 4);
    std::string http = "HTTP/1.1 200 OK\r\nContent-Language: en_US\r\nContent-Type: application/ipp\r\n";
    if (!a.Chunked) return http + "Content-Length: " + std::to_string(ipp.size()) + "\r\n\r\n" + ipp;
    http += "Transfer-Encoding: chunked\r\n\r\n";
    char size[16];
    for (const std::string_view part : {std::string_view(ipp).substr(0, 5), std::string_view(ipp).substr(5)}) {
      std::snprintf(size, sizeof size, "%zx\r\n", part.size());
      http += size;
      http += part;
      http += "\r\n";
    }
    return http + "0\r\n\r\n";
  }

  void Serve() {
    for (;;) {
      std::vector<pollfd> polls{{Stop_[0], POLLIN, 0}, {Listener_, POLLIN, 0}};
      for (const TConnection& c : Open_) polls.push_back({c.Fd, POLLIN, 0});
      if (::poll(polls.data(), polls.size(), -1) < 0) continue;
      if (polls[0].revents) return;
      if (polls[1].revents & POLLIN) {
        const int fd = ::accept4(Listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
          Open_.push_back({fd, {}, false});
          std::lock_guard<std::mutex> hold(Lock_);
          ++Taken_;
          ++OpenCount_;
        }
      }
      for (std::size_t i = 2; i < polls.size(); ++i) {
        if (!polls[i].revents) continue;
        auto c = std::find_if(Open_.begin(), Open_.end(), [&](const TConnection& o) { return o.Fd == polls[i].fd; });
        char buffer[4096];
        const ssize_t n = ::recv(c->Fd, buffer, sizeof buffer, 0);
        bool close = n <= 0;
        if (n > 0 && !c->Held) {
          c->In.append(buffer, std::size_t(n));
          std::string requestId;
          if (auto q = ReadQuestion(c->In, requestId)) {
            const TServerAnswer a = AnswerFor_(q->Queue);
            {
              std::lock_guard<std::mutex> hold(Lock_);
              Questions_.push_back(*q);
            }
            if (a.How == TServerAnswer::Hold) {
              c->Held = true;
            } else if (a.How == TServerAnswer::HangUp) {
              close = true;
            } else if (a.How == TServerAnswer::Flood) {
              // Sent whole before anything else is served: the client's
              // socket never runs dry until it hangs up or takes too much.
              std::string out = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nTransfer-Encoding: chunked\r\n\r\n";
              for (std::size_t i = 0; i < (std::size_t(2) << 20) / 6; ++i) out += "1\r\n\x02\r\n";
              [[maybe_unused]] const ssize_t sent = ::send(c->Fd, out.data(), out.size(), MSG_NOSIGNAL);
            } else {
              const std::string out = Answer(*q, a, requestId);
              [[maybe_unused]] const ssize_t sent = ::send(c->Fd, out.data(), out.size(), MSG_NOSIGNAL);
            }
          }
        }
        if (close) {
          ::close(c->Fd);
          Open_.erase(c);
          {
            std::lock_guard<std::mutex> hold(Lock_);
            --OpenCount_;
          }
          Changed_.notify_all();
        }
      }
    }
  }

  std::string Socket_;
  TAnswerFor AnswerFor_;
  int Listener_ = -1;
  int Stop_[2] = {-1, -1};
  std::thread Thread_;
  std::vector<TConnection> Open_;  // the server thread's alone
  mutable std::mutex Lock_;
  mutable std::condition_variable Changed_;
  std::vector<TServerQuestion> Questions_;
  int Taken_ = 0;
  int OpenCount_ = 0;
};

}  // namespace trevona::test
