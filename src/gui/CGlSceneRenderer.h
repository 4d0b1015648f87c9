#pragma once
// Draws a kit scene with OpenGL 3.3 core: the background image stretched over the view, then
// every shape below the scene with its face groups. Solid groups are filled, lit by the scene's
// ambient light and its directional lights, and Gouraud or flat shaded as their quality says;
// wireframe groups are face outlines, unlit and flat; a texture, when set, is drawn instead of
// the group's colour, with decal-transparent pixels left out. Shapes of the front layer are drawn
// last, over a cleared depth buffer, so that nothing else hides them.
//
// GPU copies are kept per shape and per texture, keyed by the kit objects' run-unique ids, and
// rewritten only when an object's change counter moves: a frame in which nothing changed uploads
// nothing. Copies of objects no longer drawn are freed at the end of the frame.
//
// Every call needs the view's GL context current.

#include "kit/C3dMatrix.h"
#include "kit/C3dWnd.h"

#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class C3dFrame;
class C3dScene;
class C3dShape;
class CGlShapeBuffers;
class CGlTextureCache;

class CGlSceneRenderer {
public:
    CGlSceneRenderer();
    ~CGlSceneRenderer();
    CGlSceneRenderer(const CGlSceneRenderer&) = delete;
    CGlSceneRenderer& operator=(const CGlSceneRenderer&) = delete;

    // Compiles the shaders in the current context; false when the context cannot run them.
    bool Initialize();
    // Frees every GL object while the context is still current.
    void Release();

    // Clears to black and draws scene (none: only black). view takes world coordinates to the
    // camera's, projection the camera's to OpenGL clip coordinates; frontLayer (none: no layer)
    // picks out the shapes drawn over the rest.
    void Render(const C3dScene* scene, const C3dMatrix& view, const C3dMatrix& projection,
                const C3dWnd::LayerRule& frontLayer);

    // Buffers and textures written since Initialize, and in the last frame alone.
    std::uint64_t UploadCount() const { return m_uploads; }
    int LastFrameUploads() const { return m_lastFrameUploads; }

private:
    struct Light {
        float direction[3];
        float color[3];
    };
    struct CachedShape {
        std::unique_ptr<CGlShapeBuffers> buffers;
        bool used = false;
    };

    void DrawBackground(const C3dScene& scene);
    void CollectLights(const C3dFrame& frame);
    // Draws the shapes below frame, keeping those of the front layer in m_frontShapes.
    void DrawFrame(const C3dFrame& frame, const C3dWnd::LayerRule& frontLayer);
    void DrawShape(const C3dShape& shape);
    void DropUnusedShapes();

    QOpenGLFunctions_3_3_Core* m_gl = nullptr;
    QOpenGLShaderProgram m_shapeProgram;
    QOpenGLShaderProgram m_backgroundProgram;
    GLuint m_emptyVertexArray = 0;
    std::unique_ptr<CGlTextureCache> m_textures;
    std::unordered_map<std::uint64_t, CachedShape> m_shapes;
    std::vector<Light> m_lights;
    std::vector<const C3dShape*> m_frontShapes;
    std::uint64_t m_uploads = 0;
    int m_lastFrameUploads = 0;
    int m_frameUploads = 0;
};
