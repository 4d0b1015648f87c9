#pragma once
// A 3D window without a display, of a fixed size: it draws nothing but counts the frames it was
// asked to draw. Core tests and the command-line tool use it wherever the program has a view.

#include "kit/C3dWnd.h"

class C3dOffscreenWnd : public C3dWnd {
public:
    static constexpr int DEFAULT_WIDTH = 640;
    static constexpr int DEFAULT_HEIGHT = 480;

    explicit C3dOffscreenWnd(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT)
        : C3dWnd(width, height) {}

    int GetFrameCount() const { return m_frameCount; }

protected:
    bool DrawFrame() override {
        ++m_frameCount;
        return true;
    }

private:
    int m_frameCount = 0;
};
