#pragma once
// The print server this machine's CUPS clients talk to, and the one
// question the program puts to it directly: a queue's default paper. A
// queue's driver file cannot be read through a server reached by its local
// socket alone, but the server itself still says which paper the queue
// prints on when told none ("media-default"); the program asks it with one
// IPP Get-Printer-Attributes request over that socket, under a time limit,
// and sends nothing anywhere else.
#include <optional>
#include <string>

namespace trevona {

// The server the CUPS clients are told to use: CUPS_SERVER, else the
// "ServerName" of ~/.cups/client.conf, else that of /etc/cups/client.conf;
// none where nothing names one.
std::optional<std::string> NamedPrintServer();

// The local socket of the print server, where it is one: the server named,
// where its name is a path, or, with none named, the scheduler's own socket
// where it is there. Empty for a server named by its host (reached over the
// network: not asked here) and where there is no socket.
std::string PrintServerSocket();

struct TServerMedia {
  enum THow { Answered, Unreachable, NoAnswer };
  THow How = Unreachable;
  // The queue's default paper as the server names it ("iso_a4_210x297mm");
  // empty where it names none.
  std::string Media;
};

// Asks the server on `socket` for the default paper of the queue `printer`
// names (of "Shop" for its instance "Shop/draft"), within `limitMs`, however
// the server sends: Unreachable where nothing listens there or the answer is
// no IPP answer, NoAnswer where none was whole in time. The connection is
// closed before this returns, whatever the answer.
TServerMedia AskQueueMedia(const std::string& socket, const std::string& printer, int limitMs);

}  // namespace trevona
