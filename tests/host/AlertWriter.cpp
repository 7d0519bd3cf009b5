// A process of its own writing alerts to $KIVO_ALERT_LOG, for the tests of
// processes sharing one log:
//   alert_writer NAME COUNT GO   once the file GO exists, COUNT alerts
//                                "NAME alert I", I from 0
// Exits 2 on wrong arguments or when GO never comes.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/MessageBox.h"
#include "WaitFor.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string name = argv[1];
  const int count = std::atoi(argv[2]);
  const std::filesystem::path go = argv[3];
  if (!kivo::test::WaitFor([&] { return std::filesystem::exists(go); })) return 2;
  for (int i = 0; i < count; ++i) {
    const std::string text = name + " alert " + std::to_string(i);
    const std::u16string wide(text.begin(), text.end());
    kivo::platform::Seam<kivo::platform::MessageBox>::Get().Show(wide.c_str(), nullptr, 0);
  }
  return 0;
}
