/*
 * Draws a scene in one pass over its frame tree, with the GPU copies cached between frames.
 * Initialize must succeed first; until then, and after Release, Render does nothing. Each Render
 * clears the view, draws the background, gathers the lights, then walks the tree and draws shapes
 * as it meets them, setting front-layer shapes aside for a second round. Drawing a shape brings
 * its buffers up to date and marks them as used, and the end of the frame frees those left
 * unmarked. Upload counts gather during the frame and are published when it ends.
 */
#include "gui/CGlSceneRenderer.h"

#include "gui/CGlShapeBuffers.h"
#include "gui/CGlTextureCache.h"
#include "kit/C3dDirLight.h"
#include "kit/C3dScene.h"
#include "kit/C3dShape.h"
#include "kit/C3dTexture.h"

#include <QOpenGLContext>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>

namespace {

// Must equal the size of the uLightDirection and uLightColor arrays in the vertex shader, which
// are written there as a plain 8.
constexpr int MAX_LIGHTS = 8;

// Gouraud shading lights each vertex and blends the result over the face; flat shading takes the
// light of the face's last corner for the whole face. Both results travel to the fragment stage,
// and the group's quality picks one there.
const char* const kShapeVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform bool uLit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[8];
uniform vec3 uLightColor[8];
out vec2 vUv;
smooth out vec3 vSmoothLight;
flat out vec3 vFlatLight;
void main() {
    vec3 light = vec3(1.0);
    if (uLit) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) {
            light += uLightColor[i] * max(dot(n, -uLightDirection[i]), 0.0);
        }
        light = min(light, vec3(1.0));
    }
    vSmoothLight = light;
    vFlatLight = light;
    vUv = aUv;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// The alpha test cuts texels out entirely instead of blending them, so they write no depth and
// shapes behind show through whatever the drawing order. An untextured group has alpha 1 and is
// never cut.
const char* const kShapeFragmentShader = R"(#version 330 core
in vec2 vUv;
smooth in vec3 vSmoothLight;
flat in vec3 vFlatLight;
uniform bool uFlat;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
    vec4 base = uTextured ? texture(uTexture, vUv) : vec4(uColor, 1.0);
    if (base.a < 0.5) {
        discard;
    }
    fragColor = vec4(base.rgb * (uFlat ? vFlatLight : vSmoothLight), 1.0);
}
)";

// A quad over the whole view from four vertex numbers, so the background needs no buffer.
const char* const kBackgroundVertexShader = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUv = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Where the image is cut out, the black of the clear stays visible.
const char* const kBackgroundFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    if (texel.a < 0.5) {
        discard;
    }
    fragColor = vec4(texel.rgb, 1.0);
}
)";

// The inverse transpose of the upper 3x3 block turns normals along with the shape, whatever its
// scale.
QMatrix3x3 NormalMatrix(const C3dMatrix& model) {
    // Swapping the indices below does the transposing. With x scaled by 2, the normal (1, 1, 0)
    // becomes (0.5, 1, 0), which is still at right angles to the stretched face; the model matrix
    // itself would give (2, 1, 0), which is not. The shader brings the length back to 1. A matrix
    // without an inverse falls back to the identity, leaving normals unturned.
    C3dMatrix inverse = model.Inverse().value_or(C3dMatrix::Identity());
    QMatrix3x3 normal;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            normal(row, column) = float(inverse.m[column][row]);
        }
    }
    return normal;
}

QMatrix4x4 ToQt(const C3dMatrix& matrix) {
    float values[16];
    matrix.ToColumnMajor(values);
    return QMatrix4x4(values).transposed(); // QMatrix4x4 takes its values row after row
}

bool Build(QOpenGLShaderProgram& program, const char* vertex, const char* fragment) {
    return program.addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) &&
           program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) && program.link();
}

CGlShapeBuffers::Fill FillOf(std::uint32_t quality) {
    switch (quality & C3D_FILL_MASK) {
    case C3D_FILL_POINTS:
        return CGlShapeBuffers::Fill::Points;
    case C3D_FILL_WIREFRAME:
        return CGlShapeBuffers::Fill::Lines;
    // Any fill value other than points or wireframe is drawn as filled triangles.
    default:
        return CGlShapeBuffers::Fill::Triangles;
    }
}

} // namespace

// The constructor and destructor are defined here because the header only declares the buffer and
// texture cache classes, and destroying the unique_ptr members needs the full types.
CGlSceneRenderer::CGlSceneRenderer() = default;

CGlSceneRenderer::~CGlSceneRenderer() = default;

bool CGlSceneRenderer::Initialize() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr) {
        return false;
    }
    m_gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context);
    if (m_gl == nullptr || !m_gl->initializeOpenGLFunctions()) {
        // A null m_gl is the sign of an unusable renderer that Render and Release test, so each
        // failure after this point resets it.
        m_gl = nullptr;
        return false;
    }
    if (!Build(m_shapeProgram, kShapeVertexShader, kShapeFragmentShader) ||
        !Build(m_backgroundProgram, kBackgroundVertexShader, kBackgroundFragmentShader)) {
        m_gl = nullptr;
        return false;
    }
    m_gl->glGenVertexArrays(1, &m_emptyVertexArray);
    m_textures = std::make_unique<CGlTextureCache>(*m_gl);
    return true;
}

void CGlSceneRenderer::Release() {
    if (m_gl == nullptr) {
        return;
    }
    // The cached copies hold a reference to the GL functions and delete their objects through it,
    // so they must go before m_gl is dropped and while the context is current.
    m_shapes.clear();
    m_textures.reset();
    m_gl->glDeleteVertexArrays(1, &m_emptyVertexArray);
    m_emptyVertexArray = 0;
    m_shapeProgram.removeAllShaders();
    m_backgroundProgram.removeAllShaders();
    m_gl = nullptr;
}

void CGlSceneRenderer::Render(const C3dScene* scene, const C3dMatrix& view,
                              const C3dMatrix& projection, const C3dWnd::LayerRule& frontLayer) {
    if (m_gl == nullptr) {
        return;
    }
    m_frameUploads = 0;
    m_gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (scene != nullptr) {
        // Drawn before depth testing is switched on, so the image writes no depth and every shape
        // lands on top of it. Culling must be off as well: the quad runs counter-clockwise and
        // would count as a back face under the rule set below.
        DrawBackground(*scene);
        // Lights are gathered from the whole tree before any shape is drawn, so a light also
        // reaches shapes that come earlier in the tree.
        m_lights.clear();
        CollectLights(*scene);
        m_gl->glEnable(GL_DEPTH_TEST);
        // Back faces are not drawn; the kit's front faces run clockwise in window coordinates.
        m_gl->glEnable(GL_CULL_FACE);
        m_gl->glFrontFace(GL_CW);
        m_gl->glCullFace(GL_BACK);
        m_shapeProgram.bind();
        m_shapeProgram.setUniformValue("uViewProjection", ToQt(projection * view));
        const C3dColor& ambient = scene->GetAmbientLight();
        m_shapeProgram.setUniformValue("uAmbient", ambient.r, ambient.g, ambient.b);
        m_shapeProgram.setUniformValue("uLightCount", int(m_lights.size()));
        for (std::size_t i = 0; i < m_lights.size(); ++i) {
            const Light& light = m_lights[i];
            // Each array element is set through its own name, such as "uLightColor[0]".
            QString index = QString::number(i);
            m_shapeProgram.setUniformValue(
                ("uLightDirection[" + index + "]").toLatin1().constData(), light.direction[0],
                light.direction[1], light.direction[2]);
            m_shapeProgram.setUniformValue(("uLightColor[" + index + "]").toLatin1().constData(),
                                           light.color[0], light.color[1], light.color[2]);
        }
        m_shapeProgram.setUniformValue("uTexture", 0);
        // Drops the pointers of the frame before; DrawFrame refills the list from the current
        // scene.
        m_frontShapes.clear();
        DrawFrame(*scene, frontLayer);
        if (!m_frontShapes.empty()) {
            // The front layer keeps its own depth order but nothing else's.
            m_gl->glClear(GL_DEPTH_BUFFER_BIT);
            for (const C3dShape* shape : m_frontShapes) {
                DrawShape(*shape);
            }
        }
        m_shapeProgram.release();
        // The next frame's background relies on both tests being off again.
        m_gl->glDisable(GL_CULL_FACE);
        m_gl->glDisable(GL_DEPTH_TEST);
    }
    // Runs without a scene too, in which case no shape was marked and all shape copies are freed.
    DropUnusedShapes();
    m_textures->EndFrame();
    m_lastFrameUploads = m_frameUploads;
    m_uploads += std::uint64_t(m_frameUploads);
}

void CGlSceneRenderer::DrawBackground(const C3dScene& scene) {
    const C3dTexture* background = scene.GetBackground();
    if (background == nullptr) {
        return;
    }
    GLuint texture = m_textures->Bind(*background, m_frameUploads);
    // Without a usable texture the cleared black remains as the background.
    if (texture == 0) {
        return;
    }
    m_gl->glActiveTexture(GL_TEXTURE0);
    m_gl->glBindTexture(GL_TEXTURE_2D, texture);
    m_backgroundProgram.bind();
    m_backgroundProgram.setUniformValue("uTexture", 0);
    m_gl->glBindVertexArray(m_emptyVertexArray);
    // The corners come from gl_VertexID alone. Vertex 2 gives corner (0, 1), so position (-1, 1),
    // the top left of the view, and texture coordinate (0, 0): v runs downwards from the top. Core
    // profile still needs a vertex array bound, hence the empty one.
    m_gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    m_gl->glBindVertexArray(0);
    m_backgroundProgram.release();
}

void CGlSceneRenderer::CollectLights(const C3dFrame& frame) {
    for (const C3dFrame* child : frame.GetChildren()) {
        // Lights beyond the eighth in tree order are ignored, though the walk goes on.
        if (const auto* light = dynamic_cast<const C3dDirLight*>(child);
            light != nullptr && m_lights.size() < MAX_LIGHTS) {
            C3dVector direction = light->GetWorldDirection();
            const C3dColor& color = light->GetColor();
            m_lights.push_back(
                {{direction.x, direction.y, direction.z}, {color.r, color.g, color.b}});
        }
        CollectLights(*child);
    }
}

void CGlSceneRenderer::DrawFrame(const C3dFrame& frame, const C3dWnd::LayerRule& frontLayer) {
    for (const C3dFrame* child : frame.GetChildren()) {
        if (const auto* shape = dynamic_cast<const C3dShape*>(child)) {
            if (frontLayer && frontLayer(*shape)) {
                // Only noted here, because the depth buffer may be cleared only after all the
                // other shapes are drawn.
                m_frontShapes.push_back(shape);
            } else {
                DrawShape(*shape);
            }
        }
        // Children are tested by the rule on their own, so a shape below a front-layer shape is
        // not moved to the front with it.
        DrawFrame(*child, frontLayer);
    }
}

void CGlSceneRenderer::DrawShape(const C3dShape& shape) {
    // Returns before the shape is marked as used, so a shape that has lost its groups also loses
    // its GPU copies at the end of the frame.
    if (shape.GetGroupCount() == 0) {
        return;
    }
    CachedShape& cached = m_shapes[shape.GetId()];
    if (!cached.buffers) {
        cached.buffers = std::make_unique<CGlShapeBuffers>(*m_gl);
    }
    cached.used = true;
    // Must come before the draws below, which read the buffers by group index.
    m_frameUploads += cached.buffers->Sync(shape);

    C3dMatrix model = shape.GetWorldTransform();
    m_shapeProgram.setUniformValue("uModel", ToQt(model));
    m_shapeProgram.setUniformValue("uNormalMatrix", NormalMatrix(model));
    const std::vector<C3dFaceGroup>& groups = shape.GetFaceGroups();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const C3dFaceGroup& group = groups[i];
        GLuint texture =
            group.texture != nullptr ? m_textures->Bind(*group.texture, m_frameUploads) : 0;
        if (texture != 0) {
            m_gl->glActiveTexture(GL_TEXTURE0);
            m_gl->glBindTexture(GL_TEXTURE_2D, texture);
        }
        // Set for each group, since uniforms keep their values from one draw to the next. A
        // texture that could not be bound counts as none, and the group's colour is used.
        m_shapeProgram.setUniformValue("uTextured", texture != 0);
        m_shapeProgram.setUniformValue("uColor", group.color.r, group.color.g, group.color.b);
        m_shapeProgram.setUniformValue("uLit", (group.quality & C3D_LIGHT_ON) != 0);
        m_shapeProgram.setUniformValue("uFlat", (group.quality & C3D_SHADE_MASK) == C3D_SHADE_FLAT);
        cached.buffers->Draw(int(i), FillOf(group.quality));
    }
}

void CGlSceneRenderer::DropUnusedShapes() {
    // Frees the shapes not drawn in this frame, then clears the marks so that the next frame
    // starts afresh.
    std::erase_if(m_shapes, [](const auto& entry) { return !entry.second.used; });
    for (auto& [id, cached] : m_shapes) {
        cached.used = false;
    }
}
