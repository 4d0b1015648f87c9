// fuzz-seeds: tests/data/*.utx tests/data/*.u tests/data/*.ums
//
// Unreal and Rune packages (CPackageFile): the tables, the lists of SkelModels and Textures, the
// look-up of every export by its name under each class, every Texture with the Palette its
// properties name, and every SkelModel's meshes (at rest and posed), materials, skeleton, frames
// and events. A read either succeeds with a sound result or fails with a reason and leaves its
// target empty.

#include "FuzzFile.h"

#include "formats/CPackageFile.h"
#include "kit/C3dImage.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"
#include "textures/BitmapDescription.h"
#include "textures/CKvrTexture.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Unlike assert, this works in every build: the message goes to stderr, then abort() ends the
// process, which the fuzzer records as a crash on the current input.
void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "package: %s\n", what);
        std::abort();
    }
}

// Takes what a listing call gave and looks each name up again under the class that was listed. The
// listing must have succeeded, because it runs only after the tables loaded; an empty list passes.
void CheckList(bool listed, int count, const std::vector<std::string>& names, int kind,
               CPackageFile& file) {
    Check(listed, "a list refused over tables that loaded");
    Check(count == static_cast<int>(names.size()), "a list miscounted");
    for (const std::string& name : names) {
        // The name is compared, not the row: when two exports of the class share a name, both rows
        // resolve to the first of them, and that is a correct answer.
        const int found = file.FindExport(name, kind);
        Check(found >= 1 && file.ExportName(found) == name && file.IsExportOf(found, kind),
              "a listed name that its class does not find");
    }
}

// Export numbers start at 1, and 0 is the answer for "not found". The loop therefore runs to the
// export count inclusive.
void LookUpEveryExport(CPackageFile& file) {
    const int exports = static_cast<int>(file.Exports().size());
    for (int e = 1; e <= exports; ++e) {
        const std::string name = file.ExportName(e);
        const int any = file.FindExport(name, PACKAGE_ANY);
        // Export e carries this name itself, so the first match can't come after it. If exports 2
        // and 5 share a name, the look-up at e = 5 must give 2 or less; 0 or 6 stops the run.
        Check(any >= 1 && any <= e, "a look-up that missed the first export of its name");
        for (int kind : {PACKAGE_TEXTURE, PACKAGE_PALETTE, PACKAGE_SKELMODEL}) {
            const int found = file.FindExport(name, kind);
            // Finding nothing is fine here, since the name may belong only to exports of other
            // classes. With a palette at 2 and a texture at 5 under one name, the texture look-up
            // gives 5, the palette one 2 and the SkelModel one 0.
            Check(found == 0 || (file.ExportName(found) == name && file.IsExportOf(found, kind)),
                  "a look-up that found another name or class");
            // When e itself is of this class, 0 is no longer acceptable, and neither is a match
            // after e.
            Check(!file.IsExportOf(e, kind) || (found >= 1 && found <= e),
                  "a look-up that missed the first export of its name and class");
        }
        Check(file.SeekExport(e), "an export of the table that cannot be reached");
    }
    // The numbers just outside the valid range on either side, 0 and count + 1, must both be
    // refused. For an empty table these are 0 and 1.
    Check(!file.SeekExport(0) && !file.SeekExport(exports + 1), "a seek outside the table");
}

void ReadEveryTexture(CPackageFile& file) {
    const int exports = static_cast<int>(file.Exports().size());
    for (int e = 1; e <= exports; ++e) {
        if (!file.IsExportOf(e, PACKAGE_TEXTURE)) {
            continue;
        }
        // A new texture for each export, so that pixels found after a refusal can only come from
        // that read.
        CKvrTexture texture;
        if (!file.ReadPackageTexture(texture, e)) {
            Check(texture.GetImage().IsEmpty(), "a refused texture left pixels behind");
            Check(!file.Error().empty(), "a refused texture gave no reason");
            continue;
        }
        const C3dImage& image = texture.GetImage();
        Check(image.Depth() == 8 && image.Palette().size() == 256u, "a texture not of 8 bits");
        Check(image.Width() >= 1 && image.Width() <= TEXTURE_MAX_SIDE && image.Height() >= 1 &&
                  image.Height() <= TEXTURE_MAX_SIDE,
              "a texture side outside the bounds");
        Check(texture.GetName() == file.ExportName(e), "a texture not named after its export");
    }
}

void ReadMeshes(CPackageFile& file, int model) {
    int count = 0;
    std::vector<std::string> names;
    if (!file.ListPackageMeshes(count, names, model)) {
        Check(names.empty() && !file.Error().empty(), "a refused mesh list without its reason");
        return;
    }
    for (int m = 0; m < count; ++m) {
        for (int pose : {-1, 0}) {
            CMesh mesh;
            if (file.ReadPackageMesh(mesh, model, m, pose)) {
                // Both limits are exclusive, so 8191 is the highest count that passes. A mesh
                // without vertices also counts as a success.
                Check(mesh.VertexCount() < 8192 && mesh.TriangleCount() < 8192,
                      "a mesh beyond the working capacity");
            } else {
                Check(mesh.VertexCount() == 0 && !file.Error().empty(),
                      "a refused mesh left vertices or gave no reason");
            }
        }
        std::vector<std::string> materials;
        file.ListPackageMaterials(count, materials, model, m);
    }
}

// The reads don't depend on each other's success: a model whose meshes or skeleton are refused
// still has its frames and events read.
void ReadModel(CPackageFile& file, int model) {
    ReadMeshes(file, model);
    CSkeleton skeleton;
    if (!file.ReadPackageSkeleton(skeleton, model)) {
        Check(skeleton.UsedJoints() == 0 && !file.Error().empty(),
              "a refused skeleton left joints or gave no reason");
    }
    auto animation = std::make_unique<CAnimation>();
    if (file.ReadPackageFrames(*animation, false, model, -1, -2)) {
        Check(animation->FrameCount() >= 1 && animation->JointsPerFrame() >= 1,
              "an animation read without frames");
    } else {
        Check(animation->FrameCount() == 0 && !file.Error().empty(),
              "a refused animation kept frames or gave no reason");
    }
    std::vector<std::string> events;
    file.ListPackageEvents(events, model);
}

void ReadEveryModel(CPackageFile& file) {
    const int exports = static_cast<int>(file.Exports().size());
    for (int e = 1; e <= exports; ++e) {
        if (file.IsExportOf(e, PACKAGE_SKELMODEL)) {
            ReadModel(file, e);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so one file object serves all inputs of the process and each run writes its own
    // bytes through it.
    static const CFuzzFile input(".utx");
    const std::string& path = input.Write(data, size);
    // Made anew for each input, so no table or error text carries over from the previous one.
    CPackageFile file;
    Check(file.OpenBinaryRead(path), "the input file does not open");
    // Refusal is an ordinary outcome for arbitrary bytes, provided it gives a reason and leaves
    // all three tables empty. Everything below relies on loaded tables.
    if (!file.LoadPackageTables()) {
        Check(!file.Error().empty(), "refused tables gave no reason");
        Check(file.Names().empty() && file.Exports().empty() && file.Imports().empty(),
              "refused tables left entries behind");
        // Zero here too, which lets libFuzzer keep a refused input in its corpus if it reached new
        // code.
        return 0;
    }
    int count = 0;
    std::vector<std::string> names;
    CheckList(file.ListSkelModels(count, names), count, names, PACKAGE_SKELMODEL, file);
    CheckList(file.ListPackageTextures(count, names), count, names, PACKAGE_TEXTURE, file);
    LookUpEveryExport(file);
    ReadEveryTexture(file);
    ReadEveryModel(file);
    return 0;
}
