// The former name of kivo/Ref.h, kept for code that still includes it.
#pragma once

#include "kivo/Ref.h"
