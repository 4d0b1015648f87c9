// fuzz-seeds: tests/data/*.3ds ../shared/testdata/3ds/*.3ds ../shared/testdata/3ds/*.3DS
//
// 3D Studio files (C3dsFile) through the import the program and the command-line tool use, then
// through the reader's own entries: every object of the scan read alone (the first few), the
// first sequence read as vertex frames, and a mesh that reads written back and read again.
// Inputs of even length are imported as the command-line tool answers by default ("Load All");
// those of odd length choose the second object.

#include "FuzzFile.h"
#include "MeshConsistency.h"

#include "cli/CCliPrompter.h"
#include "formats/C3dsFile.h"
#include "formats/CModelDispatch.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

// Objects read alone per input: each read makes a full-capacity mesh, most of a run's time.
constexpr int OBJECTS_READ = 4;

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "3ds: %s\n", what);
        std::abort();
    }
}

std::unique_ptr<CMesh> WorkingMesh() {
    auto mesh = std::make_unique<CMesh>();
    Check(
        mesh->Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS),
        "no memory for the mesh");
    return mesh;
}

// An import gives a consistent mesh or refuses with a reason and leaves the mesh empty.
void Import(const std::string& path, const CliAnswers& answers) {
    std::ostringstream messages;
    CCliPrompter prompter(answers, messages);
    CMesh mesh;
    MeshIoFailure failure;
    std::optional<std::string> read = ImportMesh(mesh, path, prompter, failure);
    Check(read ? failure.reason.empty() && mesh.TriangleCount() > 0 && IsConsistent(mesh)
               : !failure.reason.empty() && mesh.VertexCount() == 0,
          read ? "the import succeeded with a mesh that is not consistent"
               : "the import was refused without a reason or changed the mesh");
}

// What reads writes and reads back with as many triangles, or is refused with a reason (one
// vertex per wedge may pass the mesh's capacity).
void WriteBack(const CMesh& mesh) {
    static const CFuzzFile output(".out.3ds");
    const std::string& path = output.Write(nullptr, 0);
    {
        C3dsFile file;
        Check(file.OpenBinaryWrite(path), "the output file does not open");
        if (!file.WriteMesh(mesh)) {
            Check(!file.Error().empty(), "a refused write gave no reason");
            return;
        }
    }
    C3dsFile file;
    Check(file.OpenBinaryRead(path), "the written file does not open");
    auto copy = WorkingMesh();
    Check(file.ReadMesh(*copy, 0, false), "a written file does not read back");
    Check(copy->TriangleCount() == mesh.TriangleCount(), "a written file lost triangles");
}

void ReadObjects(const std::string& path) {
    C3dsFile file;
    Check(file.OpenBinaryRead(path), "the input file does not open");
    file.EnsureScanned();
    auto mesh = WorkingMesh();
    bool written = false;
    for (int object = 0; object < std::min(file.ObjectCount(), OBJECTS_READ); ++object) {
        if (!file.ReadMesh(*mesh, object, false)) {
            Check(!file.Error().empty() && mesh->VertexCount() == 0,
                  "a refused object gave no reason or left elements behind");
            continue;
        }
        Check(mesh->TriangleCount() > 0 && IsConsistent(*mesh),
              "an object read with an index outside its tables");
        if (!written) {
            WriteBack(*mesh);
            written = true;
        }
    }
    auto animation = std::make_unique<CAnimation>();
    if (file.ReadFrames(*animation, 0, -2, false)) {
        Check(animation->FrameCount() >= 1 && animation->GetVertexFrame(0) != nullptr &&
                  animation->Kind() == ANIMATION_KIND_VERTEX,
              "frames read that are not vertex frames");
    } else {
        Check(!file.Error().empty() && animation->FrameCount() == 0,
              "refused frames gave no reason or left frames behind");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CFuzzFile input(".3ds");
    const std::string& path = input.Write(data, size);
    CliAnswers answers;
    if (size % 2 == 1) {
        answers.object = 1;
    }
    Import(path, answers);
    ReadObjects(path);
    return 0;
}
