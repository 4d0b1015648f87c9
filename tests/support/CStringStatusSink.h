#pragma once
// Test double of the status seam: keeps the last text and every text shown.

#include "platform/CRecordingStatusSink.h"

using CStringStatusSink = CRecordingStatusSink;
