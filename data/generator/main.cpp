// Writes the default data folder: trevona_datagen <sources> <output>.
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: trevona_datagen <sources> <output>\n";
    return 2;
  }
  fs::path out = argv[2];
  std::error_code ec;
  for (const char* sub : {"", "Cabinets", "Projects", "Wood", "Room", "Picture"}) {
    fs::create_directories(out / sub, ec);
    if (ec) {
      std::cerr << "cannot create " << (out / sub) << ": " << ec.message() << "\n";
      return 1;
    }
  }
  return 0;
}
