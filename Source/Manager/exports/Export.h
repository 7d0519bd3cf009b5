// KIVO_EXPORT marks the library's exported functions; everything else is hidden.
#pragma once

#define KIVO_EXPORT extern "C" __attribute__((visibility("default")))
