#pragma once
// Animation and skeleton files in by extension. One table drives the choice of reader for both
// imports and the file dialog's filter.
//
// Both imports read into a temporary animation and replace their target only once the file was
// read in full, so a cancelled dialog or a refused file leaves the current animation (or the
// working skeleton, which the user may have built by hand) exactly as it was.

#include "formats/CModelDispatch.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

class CAnimation;
class CPrompter;

struct AnimationFormat {
    const char* extension; // with its dot, compared ignoring case
    const char* filterName;
    bool holdsSkeleton;   // the skeleton import can take a skeleton and pose from such a file
    bool canRead;         // this build reads animation frames from such a file
    bool canReadSkeleton; // this build reads a skeleton and pose from such a file
};

// What a file is opened for: its frames (Import > "&Animation...") or its skeleton and pose
// (Import > "&Skeleton...").
enum class AnimationImportKind { Frames, Skeleton };

// The table's order is the format numbers the rest of the program uses.
enum AnimationFormatIndex {
    ANIMATION_3DS,
    ANIMATION_BVA,
    ANIMATION_BVH,
    ANIMATION_FM,
    ANIMATION_MD2,
    ANIMATION_OBJ,
    ANIMATION_KVR,
    ANIMATION_SCM,
    ANIMATION_SPZ,
    ANIMATION_U,
    ANIMATION_UMS,
    ANIMATION_X,
    ANIMATION_FORMAT_COUNT
};

extern const std::array<AnimationFormat, ANIMATION_FORMAT_COUNT> ANIMATION_FORMATS;

// Index of the table row whose extension ends the path (from its last "."), or -1.
int ClassifyAnimationExtension(std::string_view path);
// "Name|*.ext|" for every row, then "All Files (*.*)|*.*||".
std::string BuildAnimationFilter();
// The import dialog's filter: first "All supported files" with every extension this build reads
// for kind (left out while it reads none), then BuildAnimationFilter's rows.
std::string BuildAnimationDialogFilter(AnimationImportKind kind);
// The open dialog of both imports: the dialog filter of kind, default extension "3ds", the file
// must exist. None when the user cancelled.
std::optional<std::string> AskAnimationPath(CPrompter& prompter, AnimationImportKind kind);

// Reads an animation file into animation; with an empty path the user picks one. The file is
// asked what to load (a sequence, or "Load All"), and the chosen run of frames is read with the
// animation's path set to the file's full path, which is returned. On failure animation is left
// as it was and failure says why (empty reason: the user cancelled).
std::optional<std::string> ImportAnimation(CAnimation& animation, const std::string& path,
                                           CPrompter& prompter, MeshIoFailure& failure);

// Reads a skeleton with one pose into skeletonAnim (the holder of the working skeleton); with an
// empty path the user picks one. The file is asked for one frame, which is read together with
// the skeleton; the skeleton then takes that pose (PoseAtFirstFrame). Returns the file's full
// path. A file type that holds no skeleton (".3ds", ".fm", ".md2", ".obj", ".x") is refused
// like an unreadable file: skeletonAnim is left as it was and failure says why.
std::optional<std::string> ImportSkeleton(CAnimation& skeletonAnim, const std::string& path,
                                          CPrompter& prompter, MeshIoFailure& failure);

// The last step of a skeleton import: the joints move to the posed positions of frame 0 (when
// the animation has one) and every bone length is recomputed from them.
void PoseAtFirstFrame(CAnimation& animation);

// Makes to a copy of from: frames, kind, rate, name, path, skeleton (without markers) and joint
// columns. False when memory runs out; to is then cleared.
bool CopyAnimation(const CAnimation& from, CAnimation& to);
