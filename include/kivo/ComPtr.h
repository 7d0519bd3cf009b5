// The former name of kivo/Ref.h, kept for code that still includes it.
#pragma once

#ifndef __cplusplus
#error "kivo/ComPtr.h is for C++; C uses kivo/Kivo.h"
#endif

#include "kivo/Ref.h"
