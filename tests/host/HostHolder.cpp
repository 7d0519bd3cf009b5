// A process of its own with a host: it prints its process id and its
// host's address, then, once the file named by its argument exists, exits
// with the host still referenced.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "HostBlock.h"
#include "kivo/Kivo.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  IHost* host = nullptr;
  if (GetHost(&host) != S_OK) return 1;
  std::printf("%" PRIu32 " %" PRIuPTR "\n", kivo::test::ThisProcessId(),
              reinterpret_cast<uintptr_t>(host));
  std::fflush(stdout);
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!std::filesystem::exists(argv[1])) {
    if (std::chrono::steady_clock::now() > end) return 3;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}
