#pragma once
// A light of one colour, placed and aimed like a frame. The scene's ambient light is a colour of
// the scene (C3dScene::SetAmbientLight); lights that shine from somewhere derive from this.

#include "kit/C3dColor.h"
#include "kit/C3dFrame.h"

class C3dLight : public C3dFrame {
public:
    explicit C3dLight(const C3dColor& color) : m_color(color) {}

    const C3dColor& GetColor() const { return m_color; }
    void SetColor(const C3dColor& color) { m_color = color; }

private:
    C3dColor m_color;
};
