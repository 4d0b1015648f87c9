// CMainFrame: the working model on screen (the model shape at rest), its solid and textured
// looks, and the refresh that every model edit ends with.
#include "app/CMainFrame.h"

#include "app/CSkeletonCommands.h"
#include "app/ShapePlacement.h"
#include "kit/C3dScene.h"
#include "skeleton/CBodyShape.h"

#include <new>
#include <optional>

BodyShapeTextures CMainFrame::ShapeTextures() {
    return {&m_blackTexture, &m_whiteTexture, &m_redTexture, &m_greenTexture};
}

void CMainFrame::ShowModelAtRest() {
    if (!m_showModel || m_model.VertexCount() == 0 || m_pModelShape != nullptr || !m_pScene) {
        return;
    }
    if (m_model.NormalCount() == 0) {
        m_model.ComputeNormals(false);
    }
    if (!BuildDisplayModel()) {
        return;
    }
    auto shape = std::unique_ptr<CBodyShape>(new (std::nothrow) CBodyShape(ShapeTextures()));
    if (!shape || !shape->BuildFromMesh(m_displayModel)) {
        return;
    }
    shape->SetName(m_model.MeshName());
    shape->SetSolid(m_solid);
    if (!m_pScene->Own(shape.get())) {
        return;
    }
    m_pModelShape = shape.release();
    m_pScene->AddChild(m_pModelShape);
    ApplyTextures();
    RequestRedraw();
}

void CMainFrame::RemoveModelShape() {
    if (m_pModelShape == nullptr) {
        return;
    }
    if (m_pSelected != nullptr && m_pSelected->IsInside(m_pModelShape)) {
        SetSelection(nullptr);
    }
    // Deleting the shape takes it out of the scene and out of the scene's owned objects.
    delete m_pModelShape;
    m_pModelShape = nullptr;
    RequestRedraw();
}

void CMainFrame::ApplyTextures() {
    for (auto [shape, mesh] : {std::pair<CBodyShape*, const CMesh*>{m_pModelShape, &m_displayModel},
                               {m_pPosedShape, &m_posedModel}}) {
        if (shape == nullptr) {
            continue;
        }
        if (m_textured) {
            shape->ApplyLibraryTextures(*mesh, [this](const std::string& name) {
                return static_cast<C3dTexture*>(m_textureLibrary.FindTexture(name));
            });
        } else {
            shape->ClearTextures();
        }
    }
    RequestRedraw();
}

void CMainFrame::ApplySolid() {
    for (CBodyShape* shape : {m_pModelShape, m_pPosedShape}) {
        if (shape != nullptr) {
            shape->SetSolid(m_solid);
        }
    }
    RequestRedraw();
}

void CMainFrame::RebuildSkeletonMarkers(const std::function<void(CSkeleton&)>& change) {
    CSkeleton& skeleton = m_skeletonAnim.Skeleton();
    std::optional<ShapePlacement> placement;
    if (skeleton.MarkerRoot() != nullptr) {
        placement = PlacementOf(*skeleton.MarkerRoot(), m_pScene.get());
    }
    HideSkeletonMarkers(*this);
    if (change) {
        change(skeleton);
    }
    ShowSkeletonMarkers(*this);
    if (placement && skeleton.MarkerRoot() != nullptr) {
        RestorePlacement(*skeleton.MarkerRoot(), *placement, m_pScene.get());
    }
}

void CMainFrame::RefreshModelDisplay(bool keepSelection) {
    CVertexSet modelVertices;
    CTriangleSet modelFaces;
    if (keepSelection) {
        SelectionToModel(modelVertices, modelFaces);
    }
    const bool modelSelected = m_pSelected != nullptr && m_pSelected == m_pModelShape;
    // The picked face goes through the model's triangle, as the selection sets do; the hit
    // point is in the shape's own coordinates, which the rebuilt shape shares.
    const int pickedOrigin =
        modelSelected && m_pickedFace >= 0 ? m_displayModel.OriginTriangle(m_pickedFace) : -1;
    const C3dVector hitPoint = m_hitPoint;
    const MarkerSelection marker = SelectedMarker();
    RebuildSkeletonMarkers();
    if (m_playing) {
        // The posed shape stands in for the model shape while playing; the next tick makes it
        // again from the edited model.
        StartPosedModel();
    } else if (m_pModelShape != nullptr) {
        ShapePlacement placement = PlacementOf(*m_pModelShape, m_pScene.get());
        RemoveModelShape();
        ShowModelAtRest();
        if (m_pModelShape != nullptr) {
            RestorePlacement(*m_pModelShape, placement, m_pScene.get());
        }
    } else {
        ShowModelAtRest();
    }
    m_selectedVertices.Clear();
    m_selectedFaces.Clear();
    if (keepSelection) {
        SelectionFromModel(modelVertices, modelFaces);
    }
    if (keepSelection && modelSelected && m_pModelShape != nullptr) {
        m_pickedFace = DisplayTriangleOf(pickedOrigin);
        m_hitPoint = hitPoint;
        SetSelection(m_pModelShape);
    }
    if (keepSelection) {
        SelectMarker(marker);
    }
    RequestRedraw();
}

int CMainFrame::DisplayTriangleOf(int origin) const {
    if (origin < 0) {
        return -1;
    }
    for (int triangle = 0; triangle < m_displayModel.TriangleCount(); ++triangle) {
        if (m_displayModel.OriginTriangle(triangle) == origin) {
            return triangle;
        }
    }
    return -1;
}

CMainFrame::MarkerSelection CMainFrame::SelectedMarker() const {
    const CSkeleton& skeleton = m_skeletonAnim.Skeleton();
    return {skeleton.FindJointByShape(m_pSelected), skeleton.FindBoneByShape(m_pSelected)};
}

void CMainFrame::SelectMarker(const MarkerSelection& marker) {
    const CSkeleton& skeleton = m_skeletonAnim.Skeleton();
    C3dShape* shape = nullptr;
    if (skeleton.IsJoint(marker.joint)) {
        shape = skeleton.Joint(marker.joint).m_pMarker;
    } else if (skeleton.IsBone(marker.bone)) {
        shape = skeleton.Bone(marker.bone).m_pMarker;
    }
    if (shape != nullptr) {
        SetSelection(shape);
    }
}

bool CMainFrame::BuildDisplayModel() {
    // A model whose wedges (a vertex once per texture vertex and group it meets) pass the
    // working mesh's capacity cannot be sectioned; it is shown whole, in one face group, rather
    // than not at all. It then shows no per-material textures.
    return m_displayModel.BuildSections(m_model) || m_displayModel.CopyFromMesh(m_model);
}

void CMainFrame::SelectionToModel(CVertexSet& vertices, CTriangleSet& faces) const {
    if (m_pModelShape != nullptr) {
        m_displayModel.MapVertexSelection(m_selectedVertices, vertices);
        m_displayModel.MapTriangleSelection(m_selectedFaces, faces, m_model);
    }
}

void CMainFrame::SelectionFromModel(const CVertexSet& vertices, const CTriangleSet& faces) {
    if (m_pModelShape == nullptr) {
        return;
    }
    // Every shown copy of a selected model vertex is selected; a bit set reads indices outside
    // it as members, so an element without an origin is never taken.
    for (int vertex = 0; vertex < m_displayModel.VertexCount(); ++vertex) {
        int origin = m_displayModel.OriginVertex(vertex);
        if (origin >= 0 && vertices.IsSet(origin)) {
            m_selectedVertices.SetBits(vertex, 1);
        }
    }
    for (int triangle = 0; triangle < m_displayModel.TriangleCount(); ++triangle) {
        int origin = m_displayModel.OriginTriangle(triangle);
        if (origin >= 0 && faces.IsSet(origin)) {
            m_selectedFaces.SetBits(triangle, 1);
        }
    }
}
