#pragma once
// A status line without a window: keeps the last text and every text shown, for the
// command-line tool (which reports the outcome of a command) and for tests.

#include "platform/CStatusSink.h"

#include <vector>

class CRecordingStatusSink : public CStatusSink {
public:
    void SetStatusText(const std::string& text) override {
        m_text = text;
        m_history.push_back(text);
    }
    std::string m_text;
    std::vector<std::string> m_history;
};
