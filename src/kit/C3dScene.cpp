/*
 * Names the scene and, on destruction, drops the background before deleting owned objects.
 */
#include "kit/C3dScene.h"

C3dScene::C3dScene() {
    SetName("Scene");
}

C3dScene::~C3dScene() {
    m_background = nullptr;
    m_owned.DeleteAll();
}
