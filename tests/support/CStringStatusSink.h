#pragma once
// Test double of the status seam: keeps the last text and every text shown.

#include "platform/CStatusSink.h"

#include <vector>

class CStringStatusSink : public CStatusSink {
public:
    void SetStatusText(const std::string& text) override {
        m_text = text;
        m_history.push_back(text);
    }
    std::string m_text;
    std::vector<std::string> m_history;
};
