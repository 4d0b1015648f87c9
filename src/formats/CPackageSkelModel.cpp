// CPackageFile: SkelModel objects. Their sections (meshes, joints, sequences) are found by
// skipping what comes before, their frames become the object table, and their meshes,
// skeleton and frames are read through the steps the SCM reader shares.
#include "formats/CPackageFile.h"

#include "formats/ScmLayout.h"
#include "platform/CPrompter.h"
#include "skeleton/CAnimation.h"

#include <algorithm>

namespace {

// The header: the property list's end, 39 and 2 bytes used by nothing, then six counts.
constexpr std::uint64_t MODEL_HEADER_SKIPPED = 39 + 2;
constexpr int MODEL_HEADER_COUNTS = 6;
// The fewest bytes each element takes, to check a count against the file before using it.
constexpr std::uint64_t MESH_MIN_BYTES = 4 + 4 + 1 + 1 + 4 + 1 + SCM_GROUP_RECORDS * 5;
// A joint record without its name index; the index takes one byte at least.
constexpr std::uint64_t JOINT_FIXED_BYTES = 136;
// Follows a joint's attributes and is not kept. JOINT_FIXED_BYTES includes these bytes, so the two
// change together.
constexpr std::uint64_t JOINT_SKIPPED_BYTES = 12 + SCM_PLANES * 16;
// In the order ReadSequenceHeader reads them: name index, byte, int32, frame count, event count,
// rate and data size, with a compact index counted as one byte. That makes 16, so 100 sequences
// need at least 1600 bytes.
constexpr std::uint64_t SEQUENCE_MIN_BYTES = 1 + 1 + 4 + 4 + 1 + 4 + 1;
// A float time and a name index of at least one byte.
constexpr std::uint64_t EVENT_MIN_BYTES = 4 + 1;
// A sequence name is kept in the field of an SCM animation name.
constexpr std::size_t SEQUENCE_NAME_FIELD = SCM_NAME_WIDTH;

} // namespace

// To be called right after the count is read, and before anything is sized or looped by it. The
// end of the file is tested first, since a count read there means nothing. 10 elements of 13 bytes
// pass only if 130 bytes remain.
bool CPackageFile::ReadCount(std::int64_t& count, std::uint64_t bytesEach, const char* what) {
    if (HitEnd()) {
        return Fail(std::string("the file ends before its ") + what);
    }
    if (count < 0) {
        return Fail(std::string("the model gives a negative count of ") + what);
    }
    if (!Need(static_cast<std::uint64_t>(count) * bytesEach)) {
        return Fail(std::string("the file ends inside its ") + what);
    }
    return true;
}

// On success the position is at the start of the mesh section, which the section walk in
// GoToModelSection builds on.
bool CPackageFile::ReadModelHeader(int model, SkelModelHeader& header) {
    if (!IsExportOf(model, PACKAGE_SKELMODEL)) {
        return Fail("the package has no SkelModel " + std::to_string(model));
    }
    if (!SeekExport(model)) {
        return false;
    }
    ReadCompactIndex();
    Skip(MODEL_HEADER_SKIPPED);
    std::uint32_t counts[MODEL_HEADER_COUNTS];
    // Only counts 0, 1 and 3 are used, but all six are read, because the first section starts
    // after them.
    for (std::uint32_t& count : counts) {
        count = ReadUInt32();
    }
    // Widened from unsigned 32 bits, so 0xFFFFFFFF becomes 4294967295 and fails as too large for
    // the file, not as negative.
    std::int64_t meshes = counts[0];
    std::int64_t joints = counts[1];
    std::int64_t sequences = counts[3];
    // Without the HitEnd test a cut-off header could be reported as having too many joints;
    // ReadCount gives the fitting message.
    if (!HitEnd() && joints >= SCM_MAX_JOINTS) {
        return Fail("the model holds 64 joints or more");
    }
    if (!ReadCount(meshes, MESH_MIN_BYTES, "meshes") ||
        !ReadCount(joints, JOINT_FIXED_BYTES + 1, "joints") ||
        !ReadCount(sequences, SEQUENCE_MIN_BYTES, "sequences")) {
        return false;
    }
    // Filled in only after the counts have passed, so a refused header leaves the caller's as it
    // was.
    header.meshes = counts[0];
    header.joints = counts[1];
    header.sequences = counts[3];
    return true;
}

bool CPackageFile::ReadJointRecord(PackageJoint& joint) {
    joint.parent = ReadInt32();
    for (std::int32_t& child : joint.children) {
        child = ReadInt32();
    }
    // The index has a varying length, and ReadNameIndex must succeed before its result is used on
    // m_names.
    int name = 0;
    if (!ReadNameIndex(name, "joints")) {
        return false;
    }
    joint.name = m_names[static_cast<std::size_t>(name)];
    joint.group = ReadInt32();
    joint.attributes = ReadUInt32();
    Skip(JOINT_SKIPPED_BYTES);
    return !HitEnd() || Fail("the file ends inside its joints");
}

// Reads the whole record into a throwaway, since the name index inside makes its length vary.
bool CPackageFile::SkipJoint() {
    PackageJoint joint;
    return ReadJointRecord(joint);
}

// Leaves the position on the first byte of the sequence's packed frames, with dataSize bytes to
// its end. WalkSequences, SkipSequence and ReadPoseFrame depend on that.
bool CPackageFile::ReadSequenceHeader(PackageSequence& sequence) {
    int name = 0;
    if (!ReadNameIndex(name, "sequences")) {
        return false;
    }
    // All of the name's bytes lie in the name table; only the kept part is cut.
    sequence.name = m_names[static_cast<std::size_t>(name)].substr(0, SEQUENCE_NAME_FIELD - 1);
    ReadByte();
    ReadInt32();
    sequence.frames = ReadInt32();
    std::int64_t events = ReadCompactIndex();
    if (!ReadCount(events, EVENT_MIN_BYTES, "events")) {
        return false;
    }
    if (sequence.frames < 0) {
        return Fail("the sequence '" + sequence.name + "' gives a negative frame count");
    }
    // ReadFramesInto reads several headers into one PackageSequence; without this the events of
    // earlier sequences would pile up in it.
    sequence.events.clear();
    for (std::int64_t e = 0; e < events; ++e) {
        const float time = ReadFloat();
        int event = 0;
        if (!ReadNameIndex(event, "events")) {
            return false;
        }
        sequence.events.emplace_back(time, m_names[static_cast<std::size_t>(event)]);
    }
    sequence.rate = ReadFloat();
    sequence.dataSize = ReadCompactIndex();
    // One byte each: the data has to lie within the file, so callers can add dataSize to the
    // position.
    return ReadCount(sequence.dataSize, 1, "sequences");
}

// Jumps over the frames by their stated size without decoding them.
bool CPackageFile::SkipSequence() {
    PackageSequence sequence;
    return ReadSequenceHeader(sequence) && (Skip(static_cast<std::uint64_t>(sequence.dataSize)) ||
                                            Fail("the file ends inside its sequences"));
}

bool CPackageFile::SkipModelSection(int section, const SkelModelHeader& header) {
    std::uint32_t count = 0;
    // The three skipping methods share a signature, so one loop serves all the sections.
    bool (CPackageFile::*skipOne)() = nullptr;
    switch (section) {
    case MODEL_MESHES:
        count = header.meshes;
        skipOne = &CPackageFile::SkipMesh;
        break;
    case MODEL_JOINTS:
        count = header.joints;
        skipOne = &CPackageFile::SkipJoint;
        break;
    // Taken for MODEL_SEQUENCES, on the way to MODEL_END.
    default:
        count = header.sequences;
        skipOne = &CPackageFile::SkipSequence;
        break;
    }
    // The section's own compact count repeats the header's, which is the one relied on.
    ReadCompactIndex();
    for (std::uint32_t k = 0; k < count; ++k) {
        if (!(this->*skipOne)()) {
            return false;
        }
    }
    // Also catches a section with no elements, where the compact count was the only thing read.
    return !HitEnd() || Fail("the file ends inside the model");
}

// Leaves the position at the start of section k, before its compact count, so callers read that
// count first. The header is filled for any k but MODEL_FILE_START.
bool CPackageFile::GoToModelSection(int k, int model, SkelModelHeader& header) {
    if (k < MODEL_FILE_START || k > MODEL_END) {
        return Fail("a model has no section " + std::to_string(k));
    }
    if (!LoadPackageTables()) {
        return false;
    }
    // Answered before the model is looked at, so its number does not matter for the start of the
    // file.
    if (k == MODEL_FILE_START) {
        return Seek(0);
    }
    if (!ReadModelHeader(model, header)) {
        return false;
    }
    // Reading the header moved the position, so it goes back to the object's first byte; the model
    // has been checked and header filled on the way.
    if (k == MODEL_DATA) {
        return SeekExport(model);
    }
    // Sections have no stored offsets, so the ones before k are walked. This needs the section
    // constants in file order; for MODEL_MESHES nothing is skipped.
    for (int section = MODEL_MESHES; section < k; ++section) {
        if (!SkipModelSection(section, header)) {
            return false;
        }
    }
    return true;
}

// Failure is -1 because 0 is a real answer, the start of the file.
std::int64_t CPackageFile::SeekModelSection(int k, int model) {
    SkelModelHeader header;
    return GoToModelSection(k, model, header) ? GetPosition() : -1;
}

bool CPackageFile::WalkSequences(int model, const SequenceVisit& visit) {
    SkelModelHeader header;
    if (!GoToModelSection(MODEL_SEQUENCES, model, header)) {
        return false;
    }
    ReadCompactIndex();
    for (std::uint32_t s = 0; s < header.sequences; ++s) {
        PackageSequence sequence;
        if (!ReadSequenceHeader(sequence)) {
            return false;
        }
        const std::int64_t dataEnd = GetPosition() + sequence.dataSize;
        // The visitor is called with the position on the frame data. Returning false ends the walk
        // as a failure, so the visitor has to set the error itself.
        if (!visit(sequence, header, dataEnd)) {
            return false;
        }
        // Goes to the stated end, wherever the visitor left the position: one may decode all the
        // frames or none.
        Seek(dataEnd);
    }
    return true;
}

bool CPackageFile::ScanSequences(int model) {
    return WalkSequences(model, [this](const PackageSequence& sequence,
                                       const SkelModelHeader& header, std::int64_t dataEnd) {
        // Every packed transform takes a byte at least; frames of no joints hold nothing to
        // play, so a model without joints lists none.
        if (header.joints > 0 &&
            std::uint64_t(sequence.frames) * header.joints > std::uint64_t(sequence.dataSize)) {
            return Fail("the sequence '" + sequence.name + "' holds more frames than its data");
        }
        for (std::int32_t f = 0; header.joints > 0 && f < sequence.frames; ++f) {
            // The object's place is the frame's first byte, so it is taken before the transforms
            // are skipped. Frames are numbered from 1 in their names.
            if (!AddObject(ScmFrameName(sequence.name, unsigned(f + 1)), GetPosition())) {
                return Fail("there is not enough memory for the model's frames");
            }
            if (!SkipPackedTransforms(header.joints, dataEnd)) {
                return Fail("the sequence '" + sequence.name + "' ends inside a frame");
            }
        }
        return true;
    });
}

// Replaces the object table with this model's frames and remembers the model as the chosen one,
// even when the scan fails.
bool CPackageFile::ScanSkelModel(int model) {
    ClearObjects();
    m_model = model;
    const bool scanned = ScanSequences(model);
    if (!scanned) {
        // A scan that fails midway has already added frames; the table holds all of a model's
        // frames or none.
        ClearObjects();
    }
    // Set after a failure too: the empty table then stands as the result of the scan.
    SetScanned();
    return scanned;
}

void CPackageFile::ScanObjects() {
    int model = m_model;
    // 0 means no model is chosen yet, as export numbers start at 1; the first one listed is used.
    if (model == 0) {
        int count = 0;
        std::vector<std::string> names;
        if (ListSkelModels(count, names) && count > 0) {
            model = FindExport(names[0], PACKAGE_SKELMODEL);
        }
    }
    // Without any model the table is empty, but still marked as scanned.
    if (model == 0) {
        ClearObjects();
        SetScanned();
        return;
    }
    ScanSkelModel(model);
}

bool CPackageFile::ChooseModel(CPrompter* prompter, int& object) {
    int count = 0;
    std::vector<std::string> names;
    if (!ListSkelModels(count, names)) {
        return false;
    }
    if (names.empty()) {
        return Fail("the package holds no SkelModel");
    }
    std::string name = names[0];
    // With a single model, or nobody to ask, the first name is taken without a prompt.
    if (names.size() > 1 && prompter != nullptr) {
        NameListRequest request;
        request.caption = MODEL_PROMPT;
        request.names = names;
        const NameListAnswer answer = prompter->ChooseName(request);
        if (answer.code != PROMPT_OK) {
            return Fail(NO_MODEL_CHOSEN);
        }
        // An index outside the list means the answer is the text itself, which is looked up like a
        // listed name and may not be found.
        const bool listed = answer.index >= 0 && answer.index < count;
        name = listed ? names[static_cast<std::size_t>(answer.index)] : answer.text;
    }
    const int found = FindExport(name, PACKAGE_SKELMODEL);
    if (found == 0) {
        return Fail("the package holds no SkelModel '" + name + "'");
    }
    object = found;
    // Kept so that a later ScanObjects uses the model chosen here.
    m_model = found;
    return true;
}

bool CPackageFile::GetDefaultObject(int& object) {
    return ChooseModel(m_prompter, object);
}

// The table the base class offers is that of the chosen model, scanned here: a table scanned
// for another model before would offer that model's frames.
bool CPackageFile::ChooseImportOption(CPrompter& prompter, const std::string& title,
                                      int& defaultObject, int& sequence, int& object, bool& loadAll,
                                      bool framesMode) {
    sequence = 0;
    object = 0;
    loadAll = false;
    // -1 means no model is given yet; the choice is written back to the caller's defaultObject.
    if (defaultObject == -1 && !ChooseModel(&prompter, defaultObject)) {
        return false;
    }
    ScanSkelModel(defaultObject);
    return CDataFile::ChooseImportOption(prompter, title, defaultObject, sequence, object, loadAll,
                                         framesMode);
}

bool CPackageFile::ListPackageEvents(std::vector<std::string>& names, int model) {
    names.clear();
    const bool walked = WalkSequences(
        model, [&names](const PackageSequence& sequence, const SkelModelHeader&, std::int64_t) {
            for (const auto& event : sequence.events) {
                // An event used several times is listed once, at the place where it is first met.
                if (std::find(names.begin(), names.end(), event.second) == names.end()) {
                    names.push_back(event.second);
                }
            }
            return true;
        });
    if (!walked) {
        // A walk that fails late has already gathered names; they are dropped so that no partial
        // list is returned.
        names.clear();
    }
    return walked;
}

// As CScmFile::ReadSkeleton: the root first and every parent before its child, so the tree is
// built in one pass and each joint lands in the slot of its record.
bool CPackageFile::ReadSkeletonJoints(CSkeleton& skeleton, int model) {
    std::vector<PackageJoint> joints;
    if (!ReadJointRecords(model, joints)) {
        return false;
    }
    if (joints.empty()) {
        return Fail("the model holds no skeleton");
    }
    const int count = static_cast<int>(joints.size());
    for (int j = 0; j < count; ++j) {
        const PackageJoint& joint = joints[std::size_t(j)];
        const bool root = j == 0;
        // Joint 0 must be the only one with parent -1, and the others need a parent with a lower
        // number: joint 3 may hang from 0, 1 or 2, but not from 3 or 5.
        if (root != (joint.parent == -1) || (!root && (joint.parent < 0 || joint.parent >= j))) {
            return Fail("joint " + std::to_string(j) + " of the model has no parent before it");
        }
        const int added = root ? skeleton.CreateRoot(joint.name)
                               : skeleton.AddJoint(joint.parent, joint.name + "_b", joint.name);
        // The skeleton's own slot number has to equal the record's, because the lines below and
        // the second loop address joints by j.
        if (added != j) {
            return Fail("joint " + std::to_string(j) + " of the model does not fit the skeleton");
        }
        skeleton.Joint(j).m_group = joint.group;
        skeleton.Joint(j).m_attributes = joint.attributes;
    }
    // A second pass, since the children a record names come after it and do not exist while their
    // parent is being added.
    for (int j = 0; j < count; ++j) {
        OrderChildSlots(skeleton, j, joints[std::size_t(j)].children);
    }
    return true;
}

bool CPackageFile::ReadPackageSkeleton(CSkeleton& skeleton, int model) {
    skeleton.ResetSkeleton();
    if (!ReadSkeletonJoints(skeleton, model)) {
        // Joints added before a failure are removed, so the caller gets a full skeleton or an
        // empty one.
        skeleton.ResetSkeleton();
        return false;
    }
    return true;
}

bool CPackageFile::ReadFramesInto(CAnimation& animation, bool skeletonGiven, int model,
                                  int sequence, int frame) {
    SkelModelHeader header;
    // Called for the header and its checks; the position it leaves is of no use later, as the
    // steps below seek for themselves.
    if (!GoToModelSection(MODEL_DATA, model, header) ||
        (!skeletonGiven && !ReadPackageSkeleton(animation.Skeleton(), model))) {
        return false;
    }
    const int joints = animation.Skeleton().UsedJoints();
    // Only the number of joints is compared, not their names. A given skeleton with another count
    // would not fit the rows, which hold one transform per joint.
    if (header.joints != static_cast<std::uint32_t>(joints)) {
        return Fail("the model's joints are not those of the skeleton");
    }
    animation.RefreshJointColumns();
    // ReadFrameRows and the frame names work from the object table, which may still hold another
    // model's frames.
    if (!ScanSkelModel(model)) {
        return false;
    }
    int count = 0;
    std::vector<std::string> names;
    ListFrameNames(count, names, 0);
    if (names.empty()) {
        return Fail("the model holds no animation frames");
    }
    int start = 0;
    // SelectFrames turns the sequence and frame asked for into a start and a count within the
    // table; the range is checked again before rows are read from it.
    if (!CAnimation::SelectFrames(start, count, names, sequence, frame) || count < 1 ||
        start + count > ObjectCount()) {
        return Fail("the model has no such frame or sequence");
    }
    if (!ReadFrameRows(animation, start, count, joints)) {
        return false;
    }
    // The same turn of z as for mesh vertices and for the pose in ReadPoseFrame, applied to the
    // translations of all the joints.
    for (int f = 0; f < count; ++f) {
        for (JointTransform& element : animation.GetJointFrame(f)) {
            element.m_position.z = -element.m_position.z;
        }
    }
    // Name and rate are those of the sequence chosen, the first one for the whole model.
    if (!GoToModelSection(MODEL_SEQUENCES, model, header)) {
        return false;
    }
    ReadCompactIndex();
    PackageSequence named;
    // Headers are read in turn and the last one stays in named: sequence 2 reads 0, 1 and 2. A
    // negative sequence reads just the first.
    for (int s = 0; s <= std::max(sequence, 0); ++s) {
        if (static_cast<std::uint32_t>(s) >= header.sequences) {
            return Fail("the model has no sequence " + std::to_string(s));
        }
        if (!ReadSequenceHeader(named)) {
            return false;
        }
        Seek(GetPosition() + named.dataSize);
    }
    // Set last, when nothing after it can fail.
    animation.SetKind(ANIMATION_KIND_SCM);
    animation.SetFrameRate(named.rate);
    animation.SetName(named.name);
    return true;
}

bool CPackageFile::ReadPackageFrames(CAnimation& animation, bool skeletonGiven, int model,
                                     int sequence, int frame) {
    // A given skeleton belongs to the caller and has to survive until the frames are read, so the
    // animation is not cleared then.
    if (!skeletonGiven) {
        animation.ClearAnimation();
    }
    if (!ReadFramesInto(animation, skeletonGiven, model, sequence, frame)) {
        // The error text is passed along with skeletonGiven, so the refusal can tell a caller's
        // skeleton from one read here.
        return RefuseFrames(animation, skeletonGiven, Error());
    }
    return true;
}
