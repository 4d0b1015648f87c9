// fuzz-seeds: tests/data/*.obj ../shared/testdata/obj/*.obj
//
// OBJ files (CObjFile) through the import the program and the command-line tool use. Inputs of even
// length are answered as the command-line tool answers by default ("Load All"); those of odd length
// choose the second object, which reads one object and borrows the elements of the objects
// before it (a file of one object reads that one). One import per input: each makes the
// full-capacity mesh every import reads into, which is most of a run's time.

#include "FuzzFile.h"
#include "MeshConsistency.h"

#include "cli/CCliPrompter.h"
#include "formats/CModelDispatch.h"
#include "mesh/CMesh.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// An import either gives a consistent mesh or refuses with a reason and leaves the mesh as it
// was (empty here); these answers never cancel.
void Import(const std::string& path, const CliAnswers& answers) {
    std::ostringstream messages;
    CCliPrompter prompter(answers, messages);
    CMesh mesh;
    MeshIoFailure failure;
    std::optional<std::string> read = ImportMesh(mesh, path, prompter, failure);
    bool sound = read ? failure.reason.empty() && IsConsistent(mesh)
                      : !failure.reason.empty() && mesh.VertexCount() == 0;
    if (!sound) {
        std::fprintf(stderr, "obj: %s\n",
                     read ? "the import succeeded with a mesh that is not consistent"
                          : "the import was refused without a reason or changed the mesh");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CFuzzFile file(".obj");
    const std::string& path = file.Write(data, size);
    CliAnswers answers;
    if (size % 2 == 1) {
        answers.object = 1;
    }
    Import(path, answers);
    return 0;
}
