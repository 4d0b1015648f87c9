#pragma once
// Test double of the settings seam: a map from "section/name" to the integer stored.

#include "platform/CMemorySettings.h"

using CMapSettings = CMemorySettings;
