#include "formats/CAnimationDispatch.h"

#include "formats/C3dsFile.h"
#include "formats/CFmFile.h"
#include "formats/CMd2File.h"
#include "formats/CObjFile.h"
#include "formats/CPackageFile.h"
#include "formats/CScmFile.h"
#include "formats/CSpzFile.h"
#include "platform/CPrompter.h"
#include "platform/FormatTable.h"
#include "platform/PathNames.h"
#include "skeleton/CAnimation.h"
#include "skeleton/CBvaFile.h"
#include "skeleton/CBvhFile.h"

#include <algorithm>
#include <memory>
#include <new>

const std::array<AnimationFormat, ANIMATION_FORMAT_COUNT> ANIMATION_FORMATS = {{
    {".3ds", "3D Studio Files (*.3ds)", false, true, false},
    {".bva", "Biovision Flat (*.bva)", true, false, false},
    {".bvh", "Biovision Heirarchy (*.bvh)", true, true, true},
    {".fm", "Heretic II Files (.fm)", false, true, false},
    {".md2", "Quake 2 Files (*.md2)", false, true, false},
    {".obj", "WaveFront Files (*.obj)", false, true, false},
    {".kvr", "Quorvane (*.kvr)", true, true, true},
    {".scm", "Rune Models (*.scm)", true, true, true},
    {".spz", "Darvel Poses (*.spz)", true, true, true},
    {".u", "Unreal Packages (*.u)", true, true, true},
    {".ums", "Rune Packages (*.ums)", true, true, true},
    {".x", "DirectX Files (*.x)", false, false, false},
}};

namespace {

std::optional<std::string> Fail(MeshIoFailure& failure, std::string reason) {
    failure.reason = std::move(reason);
    return std::nullopt;
}

std::string FilterName(int format) {
    return ANIMATION_FORMATS[static_cast<std::size_t>(format)].filterName;
}

// Why a file gives no animation: every other row has a reader, DirectX files hold none.
std::string NoAnimationReader(int format) {
    return format == ANIMATION_X ? "DirectX Files (*.x) hold no animation this program reads"
                                 : "the file type is not one this program reads";
}

// Why a file gives no skeleton: every row that holds one has a reader.
std::string NoSkeletonReader(int format) {
    return format < 0 ? "the file type is not one this program reads"
                      : FilterName(format) + " hold no skeleton";
}

// An OBJ or 3D Studio file's objects as vertex frames: the user picks a sequence (or the whole
// file as one frame with "Load All"), and every frame of it is read.
template <class TFile, class TChoice>
bool ReadObjectFrames(const std::string& path, CAnimation& animation, CPrompter& prompter,
                      MeshIoFailure& failure) {
    TFile file;
    TChoice choice;
    if (!file.OpenForImport(path, prompter, false, choice, failure.reason)) {
        return false;
    }
    if (!file.ReadFrames(animation, choice.sequence, -2, choice.loadAll)) {
        failure.reason = file.ReadFailure();
        return false;
    }
    return true;
}

// What the frame readers are asked for: a sequence (frame -2, every frame of it) or, in frames
// mode, one frame (sequence -1); model is the object the choice was made in (a package's
// SkelModel; 0 for the other files).
struct FrameChoice {
    int sequence = -1;
    int frame = -2;
    int model = 0;
};

// The user's pick among an opened file's sequences, or its frames in frames mode; false when
// cancelled. A package is given the default object -1, so that it chooses its SkelModel.
bool ChooseFrames(CDataFile& file, CPrompter& prompter, bool framesMode, FrameChoice& choice,
                  int defaultObject = 0) {
    int sequence = -1;
    int object = 0;
    bool loadAll = false;
    if (!file.ChooseImportOption(prompter, "", defaultObject, sequence, object, loadAll,
                                 framesMode)) {
        return false;
    }
    choice.sequence = framesMode ? -1 : sequence;
    choice.frame = framesMode ? object : -2;
    choice.model = defaultObject;
    return true;
}

// Why the choice of frames ended without frames: the user's cancel says nothing; a package may
// also end it for want of a SkelModel.
std::string ChoiceFailure(const CDataFile&) {
    return "";
}
std::string ChoiceFailure(const CPackageFile& file) {
    return file.Error() == CPackageFile::NO_MODEL_CHOSEN ? "" : file.Error();
}

// Opens path as a TFile (a text file when text), asks which frames to read (ChooseFrames, with
// defaultObject) and reads them with read(file, choice).
template <class TFile, class TRead>
bool ReadChosenFrames(const std::string& path, CPrompter& prompter, bool framesMode,
                      MeshIoFailure& failure, TRead read, bool text = false,
                      int defaultObject = 0) {
    TFile file;
    if (!(text ? file.OpenTextRead(path) : file.OpenBinaryRead(path))) {
        failure.reason = "the file could not be opened";
        return false;
    }
    FrameChoice choice;
    if (!ChooseFrames(file, prompter, framesMode, choice, defaultObject)) {
        failure.reason = ChoiceFailure(file);
        return false;
    }
    if (!read(file, choice)) {
        failure.reason = file.Error();
        return false;
    }
    return true;
}

// A BVH file's frames: in sequence mode the user picks "baseframe", "motion" or every frame,
// which the frames mode narrows to one frame for a skeleton import.
bool ReadBvhFrames(const std::string& path, CAnimation& animation, CPrompter& prompter,
                   bool framesMode, MeshIoFailure& failure) {
    return ReadChosenFrames<CBvhFile>(
        path, prompter, framesMode, failure,
        [&animation](CBvhFile& file, const FrameChoice& choice) {
            return file.ReadFrames(animation, choice.sequence, choice.frame);
        },
        true);
}

// A project or model file's frames with its skeleton: a sequence of them for an animation, or
// one frame (framesMode) for a skeleton import.
bool ReadScmFrames(const std::string& path, CAnimation& animation, CPrompter& prompter,
                   bool framesMode, MeshIoFailure& failure) {
    return ReadChosenFrames<CScmFile>(path, prompter, framesMode, failure,
                                      [&animation](CScmFile& file, const FrameChoice& choice) {
                                          return file.ReadFrames(animation, false, choice.sequence,
                                                                 choice.frame);
                                      });
}

// A package SkelModel's frames with its skeleton, as for a project file; the package chooses its
// model first.
bool ReadPackageAnimation(const std::string& path, CAnimation& animation, CPrompter& prompter,
                          bool framesMode, MeshIoFailure& failure) {
    return ReadChosenFrames<CPackageFile>(
        path, prompter, framesMode, failure,
        [&animation](CPackageFile& file, const FrameChoice& choice) {
            return file.ReadPackageFrames(animation, false, choice.model, choice.sequence,
                                          choice.frame);
        },
        false, -1);
}

// A pose file's poses over its fixed skeleton: a sequence of them for an animation, or one pose
// (framesMode) for a skeleton import.
bool ReadSpzFrames(const std::string& path, CAnimation& animation, CPrompter& prompter,
                   bool framesMode, MeshIoFailure& failure) {
    return ReadChosenFrames<CSpzFile>(path, prompter, framesMode, failure,
                                      [&animation](CSpzFile& file, const FrameChoice& choice) {
                                          return file.ReadFrames(animation, false, choice.sequence,
                                                                 choice.frame);
                                      });
}

// Biovision flat files are offered but not read: the file is opened, nothing is asked, and the
// read refuses it.
bool ReadBvaFrames(const std::string& path, CAnimation& animation, MeshIoFailure& failure) {
    CBvaFile file;
    if (!file.OpenTextRead(path)) {
        failure.reason = "the file could not be opened";
        return false;
    }
    if (!file.ReadFrames(animation, -1, -2)) {
        failure.reason = file.Error();
        return false;
    }
    return true;
}

// The key frames of a Quake 2 or Heretic II model: every frame of the sequence the user picks.
template <class TFile>
bool ReadKeyFrames(const std::string& path, CAnimation& animation, CPrompter& prompter,
                   MeshIoFailure& failure) {
    return ReadChosenFrames<TFile>(
        path, prompter, false, failure, [&animation](TFile& file, const FrameChoice& choice) {
            return file.ReadFrames(animation, choice.sequence, choice.frame);
        });
}

bool ReadAnimationFormat(int format, const std::string& path, CAnimation& animation,
                         CPrompter& prompter, MeshIoFailure& failure) {
    switch (format) {
    case ANIMATION_BVH:
        return ReadBvhFrames(path, animation, prompter, false, failure);
    case ANIMATION_3DS:
        return ReadObjectFrames<C3dsFile, C3dsImportChoice>(path, animation, prompter, failure);
    case ANIMATION_OBJ:
        return ReadObjectFrames<CObjFile, ObjImportChoice>(path, animation, prompter, failure);
    case ANIMATION_KVR:
    case ANIMATION_SCM:
        return ReadScmFrames(path, animation, prompter, false, failure);
    case ANIMATION_U:
    case ANIMATION_UMS:
        return ReadPackageAnimation(path, animation, prompter, false, failure);
    case ANIMATION_FM:
        return ReadKeyFrames<CFmFile>(path, animation, prompter, failure);
    case ANIMATION_MD2:
        return ReadKeyFrames<CMd2File>(path, animation, prompter, failure);
    case ANIMATION_SPZ:
        return ReadSpzFrames(path, animation, prompter, false, failure);
    case ANIMATION_BVA:
        return ReadBvaFrames(path, animation, failure);
    default:
        failure.reason = NoAnimationReader(format);
        return false;
    }
}

// Each format's skeleton reader is called from here, after the file was asked for one frame
// (frames mode), with sequence -1 and that frame, so that the skeleton comes with exactly one
// pose.
bool ReadSkeletonFormat(int format, const std::string& path, CAnimation& animation,
                        CPrompter& prompter, MeshIoFailure& failure) {
    if (format == ANIMATION_BVH) {
        return ReadBvhFrames(path, animation, prompter, true, failure);
    }
    if (format == ANIMATION_KVR || format == ANIMATION_SCM) {
        return ReadScmFrames(path, animation, prompter, true, failure);
    }
    if (format == ANIMATION_U || format == ANIMATION_UMS) {
        return ReadPackageAnimation(path, animation, prompter, true, failure);
    }
    if (format == ANIMATION_SPZ) {
        return ReadSpzFrames(path, animation, prompter, true, failure);
    }
    if (format == ANIMATION_BVA) {
        return ReadBvaFrames(path, animation, failure);
    }
    failure.reason = NoSkeletonReader(format);
    return false;
}

// The path given, or the one the user picks when none was given.
std::optional<std::string> ChoosePath(const std::string& path, CPrompter& prompter,
                                      AnimationImportKind kind) {
    return path.empty() ? AskAnimationPath(prompter, kind) : std::optional<std::string>(path);
}

// A cleared animation on the heap: its skeleton makes it too large for the stack.
std::unique_ptr<CAnimation> MakeTemporary() {
    return std::unique_ptr<CAnimation>(new (std::nothrow) CAnimation);
}

// Hands a fully read temporary to its target.
std::optional<std::string> Commit(CAnimation& temporary, const std::string& path,
                                  CAnimation& target, MeshIoFailure& failure) {
    temporary.SetPath(FullPath(path));
    if (!CopyAnimation(temporary, target)) {
        return Fail(failure, "there is not enough memory");
    }
    return target.Path();
}

// Both imports read into a temporary and hand it over only once it was read whole, so that a
// cancelled, refused or failed file leaves the target as it was. `read` fills the temporary
// from the chosen path and says whether it succeeded.
template <class TRead>
std::optional<std::string> ImportThroughTemporary(CAnimation& target, const std::string& path,
                                                  CPrompter& prompter, AnimationImportKind kind,
                                                  MeshIoFailure& failure, TRead read) {
    failure.reason.clear();
    std::optional<std::string> chosen = ChoosePath(path, prompter, kind);
    if (!chosen) {
        return std::nullopt;
    }
    std::unique_ptr<CAnimation> temporary = MakeTemporary();
    if (!temporary) {
        return Fail(failure, "there is not enough memory");
    }
    if (!read(*chosen, *temporary)) {
        return std::nullopt;
    }
    return Commit(*temporary, *chosen, target, failure);
}

void CopyFrames(const CAnimation& from, CAnimation& to) {
    for (int f = 0; f < from.FrameCount(); ++f) {
        if (const VertexFrame* source = from.GetVertexFrame(f)) {
            VertexFrame* copy = to.GetVertexFrame(f);
            copy->m_scale = source->m_scale;
            copy->m_translate = source->m_translate;
            std::ranges::copy(source->m_vertices, copy->m_vertices.begin());
        } else {
            std::ranges::copy(from.GetJointFrame(f), to.GetJointFrame(f).begin());
        }
    }
}

} // namespace

int ClassifyAnimationExtension(std::string_view path) {
    return ClassifyExtension(path, ANIMATION_FORMATS);
}

std::string BuildAnimationFilter() {
    return BuildFilter(ANIMATION_FORMATS);
}

std::string BuildAnimationDialogFilter(AnimationImportKind kind) {
    return BuildSupportedFirstFilter(ANIMATION_FORMATS, [kind](const AnimationFormat& format) {
        return kind == AnimationImportKind::Frames ? format.canRead : format.canReadSkeleton;
    });
}

std::optional<std::string> AskAnimationPath(CPrompter& prompter, AnimationImportKind kind) {
    FileRequest request;
    request.filter = BuildAnimationDialogFilter(kind);
    request.defaultExtension = "3ds";
    request.mustExist = true;
    return prompter.AskOpenFile(request);
}

std::optional<std::string> ImportAnimation(CAnimation& animation, const std::string& path,
                                           CPrompter& prompter, MeshIoFailure& failure) {
    return ImportThroughTemporary(
        animation, path, prompter, AnimationImportKind::Frames, failure,
        [&prompter, &failure](const std::string& chosen, CAnimation& temporary) {
            return ReadAnimationFormat(ClassifyAnimationExtension(chosen), chosen, temporary,
                                       prompter, failure);
        });
}

std::optional<std::string> ImportSkeleton(CAnimation& skeletonAnim, const std::string& path,
                                          CPrompter& prompter, MeshIoFailure& failure) {
    return ImportThroughTemporary(
        skeletonAnim, path, prompter, AnimationImportKind::Skeleton, failure,
        [&prompter, &failure](const std::string& chosen, CAnimation& temporary) {
            if (!ReadSkeletonFormat(ClassifyAnimationExtension(chosen), chosen, temporary, prompter,
                                    failure)) {
                return false;
            }
            PoseAtFirstFrame(temporary);
            return true;
        });
}

void PoseAtFirstFrame(CAnimation& animation) {
    CSkeleton& skeleton = animation.Skeleton();
    if (skeleton.IsEmpty()) {
        return;
    }
    // A file whose skeleton comes without a frame keeps its rest positions.
    animation.ApplyPose(static_cast<CMesh*>(nullptr), {}, nullptr, 0, false);
    skeleton.MoveJoint(skeleton.Root(), C3dVector{0.0f, 0.0f, 0.0f});
}

bool CopyAnimation(const CAnimation& from, CAnimation& to) {
    const bool vertexFrames = from.GetVertexFrame(0) != nullptr;
    const bool allocated = vertexFrames
                               ? to.AllocVertexFrames(from.FrameCount(), from.VerticesPerFrame())
                               : to.AllocJointFrames(from.FrameCount(), from.JointsPerFrame());
    if (!allocated) {
        to.ClearAnimation();
        return false;
    }
    CopyFrames(from, to);
    to.SetKind(from.Kind());
    for (int column = 0; column < SKELETON_MAX_JOINTS; ++column) {
        to.SetColumnKind(column, from.ColumnKind(column));
    }
    to.SetFrameRate(from.FrameRate());
    to.SetName(from.Name());
    to.SetPath(from.Path());
    to.Skeleton().CopySkeleton(from.Skeleton());
    to.RefreshJointColumns();
    return true;
}
