#include "cli/CCliPrompter.h"

#include "formats/CPackageFile.h"

#include <algorithm>
#include <ostream>

void CCliPrompter::MessageOk(const std::string& text) {
    m_err << text << "\n";
}

// Unattended work never agrees to throw anything away.
bool CCliPrompter::MessageOkCancel(const std::string& text) {
    m_err << text << "\n";
    return false;
}

void CCliPrompter::Information(const std::string& text) {
    m_err << text << "\n";
}

SaveChoice CCliPrompter::AskSaveChanges(const std::string& text) {
    m_err << text << "\n";
    return SaveChoice::Cancel;
}

std::optional<std::string> CCliPrompter::AskName(const std::string& caption,
                                                 const std::string& initial) {
    if (caption == "Please enter a name for this mesh:") {
        return m_answers.meshName;
    }
    return initial;
}

// A list is answered by --sequence when it names an entry, else by --frame as a position.
NameListAnswer CCliPrompter::ChooseFromList(const std::vector<std::string>& names) const {
    NameListAnswer answer;
    for (std::size_t i = 0; i < names.size() && !m_answers.choice.empty(); ++i) {
        if (names[i] == m_answers.choice) {
            answer.code = PROMPT_OK;
            answer.index = static_cast<int>(i);
            answer.text = names[i];
            return answer;
        }
    }
    if (m_answers.choice.empty() && m_answers.frame >= 0 &&
        m_answers.frame < static_cast<int>(names.size())) {
        answer.code = PROMPT_OK;
        answer.index = m_answers.frame;
        answer.text = names[static_cast<std::size_t>(m_answers.frame)];
    }
    return answer;
}

// A package's SkelModel is --object K, the first without it.
NameListAnswer CCliPrompter::ChooseModel(const std::vector<std::string>& names) {
    NameListAnswer answer;
    const int wanted = std::max(m_answers.object, 0);
    m_objectChoseModel = m_answers.object >= 0;
    if (wanted < static_cast<int>(names.size())) {
        answer.code = PROMPT_OK;
        answer.index = wanted;
        answer.text = names[static_cast<std::size_t>(wanted)];
    }
    return answer;
}

NameListAnswer CCliPrompter::ChooseName(const NameListRequest& request) {
    if (request.caption == CPackageFile::MODEL_PROMPT) {
        return ChooseModel(request.names);
    }
    return ChooseFromList(request.names);
}

NameListAnswer CCliPrompter::ChooseImage(const ImageListRequest& request) {
    return ChooseFromList(request.names);
}

// The frame tree numbers its frames by their position in the list, so --object K is frame K.
FrameTreeAnswer CCliPrompter::ChooseFrame(const FrameTreeRequest& request) {
    FrameTreeAnswer answer;
    int wanted = m_answers.object >= 0 && !m_objectChoseModel ? m_answers.object : m_answers.frame;
    if (wanted >= 0 && wanted < static_cast<int>(request.names.size())) {
        answer.code = PROMPT_OK;
        answer.data = wanted;
        answer.text = request.names[static_cast<std::size_t>(wanted)];
    }
    return answer;
}

// Without --object the whole file is wanted, as the dialog's default button says.
bool CCliPrompter::AskImportOption() {
    return m_answers.loadAll || m_answers.object < 0;
}

std::optional<unsigned> CCliPrompter::AskPolygonCount() {
    return 200u;
}

bool CCliPrompter::Reorder(const std::string&, std::vector<std::string>&, int) {
    return true;
}

bool CCliPrompter::AdjustRigidBones(std::vector<std::string>&, std::vector<std::string>&) {
    return true;
}

bool CCliPrompter::EditJointProperties(int&, std::uint32_t&) {
    return true;
}

bool CCliPrompter::EditGroupProperties(int&, std::uint32_t&) {
    return true;
}

bool CCliPrompter::ChooseControlDevice(int&, int&, int&) {
    return true;
}

// Paths always come from the command line; a command that would ask for one is cancelled.
std::optional<std::string> CCliPrompter::AskOpenFile(const FileRequest&) {
    return std::nullopt;
}

std::optional<std::string> CCliPrompter::AskSaveFile(const FileRequest&) {
    return std::nullopt;
}

void CCliPrompter::ShowAbout() {}
