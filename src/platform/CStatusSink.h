#pragma once
// The status seam: where ShowStatus puts its text (the status bar's first pane, or a string in
// tests). The sink shows the text at once, so progress appears during long work.

#include <string>

class CStatusSink {
public:
    virtual ~CStatusSink() = default;
    virtual void SetStatusText(const std::string& text) = 0;
};
