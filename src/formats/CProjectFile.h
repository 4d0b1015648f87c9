#pragma once
// A project file (".kvr") read whole, as File > "&Load..." wants it: every mesh, the skeleton
// and the first animation, without a question.

#include "formats/CModelDispatch.h"
#include "skeleton/CAnimation.h"

#include <memory>
#include <string>
#include <vector>

class CMesh;

struct ProjectContents {
    std::vector<std::unique_ptr<CMesh>> meshes;
    // The skeleton, in the pose of the file's first frame as a skeleton import leaves it (empty
    // when the file stores no joints).
    CAnimation skeletonAnim;
    // The frames of the file's first animation (cleared when the file has none).
    CAnimation animation;
};

// Reads every mesh of the file (each with its stored name and the file's full path as source
// path, in absolute positions: placed at the joints of the skeleton as read), its skeleton and
// its first animation into out, which is emptied first. False, out empty, when the file cannot
// be opened or a mesh, the skeleton or the animation cannot be read; failure says why.
bool ReadProjectFile(const std::string& path, ProjectContents& out, MeshIoFailure& failure);
