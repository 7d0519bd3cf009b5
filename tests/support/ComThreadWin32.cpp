// ComThreadWin32: CoInitializeEx and CoUninitialize, apart from the
// library's headers, which define GUID and HRESULT as windows.h does.
#include <objbase.h>

#include "ComThread.h"

namespace kivo::test {

// S_FALSE too: the thread had COM already, and still counts this once.
ScopedComThread::ScopedComThread()
    : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}

ScopedComThread::~ScopedComThread() {
  if (initialised_) CoUninitialize();
}

}  // namespace kivo::test
